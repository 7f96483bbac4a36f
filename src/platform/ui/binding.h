// binding.h — a UI control's link to a component operation, written as data in the scene.
#pragma once
#include <optional>
#include <string>

#include "platform/content/registry.h"

// {"target": "Menu", "component": "Menu", "operation": "Menu_Function", "string": "Play"}
// or {"object": "Canvas/Levels/1"} for an object argument; a slider passes its value.
struct Binding {
    Ref<Object> target;
    std::string component;
    std::string operation;
    OpArg::Kind argument = OpArg::Kind::None;
    std::string text;    // string argument
    Ref<Object> object;  // object argument

    // Calls the operation; `value` is passed to an operation that takes a number.
    // Logs a line and does nothing when the target or operation is gone.
    void invoke(std::optional<float> value = std::nullopt) const;
};

template <>
struct FieldCodec<Binding> {
    static std::string read(const nlohmann::json& j, Binding& b, const RefResolver& r);
};
