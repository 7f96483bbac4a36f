/*
 * Turns scene data into a checked link to a component operation and later calls it. Reading proves
 * that the component, the operation and any given argument fit. Invoking looks the component and
 * operation up again by name, since either may be missing by then, and builds the argument from
 * the kind stored at read time.
 */
#include "platform/ui/binding.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"

std::string FieldCodec<Binding>::read(const nlohmann::json& j, Binding& b, const RefResolver& r) {
    if (!j.is_object()) return "expected a binding {target, component, operation}";
    for (const char* key : {"target", "component", "operation"})
        if (!j.contains(key) || !j[key].is_string()) return std::string("binding needs a string \"") + key + "\"";
    // Filled on the side so that a failed check leaves `b` as it was.
    Binding out;
    if (std::string e = FieldCodec<Ref<Object>>::read(j["target"], out.target, r); !e.empty()) return e;
    out.component = j["component"].get<std::string>();
    out.operation = j["operation"].get<std::string>();
    Behaviour* c = out.target->getComponent(out.component);
    if (!c) return "object " + out.target->path() + " has no component " + out.component;
    const OpInfo* op = c->classInfo()->operation(out.operation);
    if (!op) return out.component + " has no operation " + out.operation;
    out.argument = op->argument;
    // Both fields are optional: a string operation without "string" gets empty text, and "string"
    // wins when both are given.
    if (j.contains("string")) {
        if (!j["string"].is_string()) return "binding \"string\" must be a string";
        if (op->argument != OpArg::Kind::String) return out.operation + " takes no string argument";
        out.text = j["string"].get<std::string>();
    } else if (j.contains("object")) {
        if (op->argument != OpArg::Kind::Object) return out.operation + " takes no object argument";
        if (std::string e = FieldCodec<Ref<Object>>::read(j["object"], out.object, r); !e.empty()) return e;
    }
    b = std::move(out);
    return {};
}

void Binding::invoke(std::optional<float> value) const {
    Object* t = target.get();
    if (!t) return;
    Behaviour* c = t->getComponent(component);
    if (!c) {
        t->scene().engine().log().error("binding: " + t->path() + " has no component " + component);
        return;
    }
    OpArg arg;
    switch (argument) {
        case OpArg::Kind::String: arg = OpArg::ofString(text); break;
        case OpArg::Kind::Object: arg = OpArg::ofObject(object.get()); break;
        // The caller's value reaches only operations that take a number; a call without one passes
        // 0.
        case OpArg::Kind::Float: arg = OpArg::ofFloat(value.value_or(0.0f)); break;
        case OpArg::Kind::None: break;
    }
    if (!Registry::instance().invoke(*c, operation, arg))
        t->scene().engine().log().error("binding: " + component + " has no operation " + operation);
}
