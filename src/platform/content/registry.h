// registry.h — component classes by name: factories, fields (for scene files) and operations (for bindings).
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/content/field_codec.h"
#include "platform/core/behaviour.h"

class Object;

// The argument of a bound operation: none, a string, an object or a number.
struct OpArg {
    enum class Kind { None, String, Object, Float };
    Kind kind = Kind::None;
    std::string text;
    Object* object = nullptr;
    float number = 0.0f;

    static OpArg ofString(std::string s) { return {Kind::String, std::move(s), nullptr, 0.0f}; }
    static OpArg ofObject(Object* o) { return {Kind::Object, {}, o, 0.0f}; }
    static OpArg ofFloat(float f) { return {Kind::Float, {}, nullptr, f}; }
};

struct FieldInfo {
    std::string name;
    // Sets the field from scene data; returns what is wrong, or an empty string.
    std::function<std::string(Behaviour&, const nlohmann::json&, const RefResolver&)> set;
};

// A rule on the values a scene file gave a component, checked once all its fields are set.
struct CheckInfo {
    std::string field;
    std::function<std::string(const Behaviour&)> what;  // what is wrong, or ""
};

struct OpInfo {
    std::string name;
    OpArg::Kind argument;
    std::function<void(Behaviour&, const OpArg&)> call;
};

struct ClassInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> operations;
    std::vector<CheckInfo> checks;
    std::type_index baseType{typeid(void)};  // fields and operations are inherited from it
    const ClassInfo* base() const;

    const FieldInfo* field(const std::string& n) const;
    const OpInfo* operation(const std::string& n) const;
};

class Registry {
public:
    static Registry& instance();

    ClassInfo& define(const std::string& name, std::type_index type,
                      std::function<std::unique_ptr<Behaviour>()> create);
    const ClassInfo* find(const std::string& name) const;
    const ClassInfo* findByType(const std::type_info& type) const;
    const ClassInfo* findByTypeIndex(std::type_index type) const;
    std::vector<std::string> classNames() const;

    // Calls a registered operation with `arg`; false when the class has no such operation.
    bool invoke(Behaviour& target, const std::string& operation, const OpArg& arg) const;

private:
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
};

template <class T>
class ClassBuilder {
public:
    using Class = T;
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class V, class C>
    ClassBuilder& field(const std::string& name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or a base of it");
        info_.fields.push_back({name, [member](Behaviour& b, const nlohmann::json& j, const RefResolver& r) {
                                    return FieldCodec<V>::read(j, static_cast<T&>(b).*member, r);
                                }});
        return *this;
    }
    ClassBuilder& op(const std::string& name, void (T::*fn)()) {
        return add(name, OpArg::Kind::None, [fn](Behaviour& b, const OpArg&) { (static_cast<T&>(b).*fn)(); });
    }
    ClassBuilder& op(const std::string& name, void (T::*fn)(std::string)) {
        return add(name, OpArg::Kind::String, [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(a.text); });
    }
    ClassBuilder& op(const std::string& name, void (T::*fn)(const std::string&)) {
        return add(name, OpArg::Kind::String, [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(a.text); });
    }
    ClassBuilder& op(const std::string& name, void (T::*fn)(Object*)) {
        return add(name, OpArg::Kind::Object,
                   [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(a.object); });
    }
    ClassBuilder& op(const std::string& name, void (T::*fn)(float)) {
        return add(name, OpArg::Kind::Float,
                   [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(a.number); });
    }
    // A field of a member struct: `c.field("MainSlider", &Crane::slew, &HeldJoint::slider)`.
    template <class V, class S, class C>
    ClassBuilder& field(const std::string& name, S C::*outer, V S::*inner) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or a base of it");
        info_.fields.push_back({name, [outer, inner](Behaviour& b, const nlohmann::json& j, const RefResolver& r) {
                                    return FieldCodec<V>::read(j, (static_cast<T&>(b).*outer).*inner, r);
                                }});
        return *this;
    }
    // A press-and-hold pair: `down` sets the flag, `up` clears it.
    template <class C>
    ClassBuilder& hold(const std::string& down, const std::string& up, bool C::*flag) {
        static_assert(std::is_base_of_v<C, T>, "the flag must belong to the class or a base of it");
        add(down, OpArg::Kind::None, [flag](Behaviour& b, const OpArg&) { static_cast<T&>(b).*flag = true; });
        return add(up, OpArg::Kind::None, [flag](Behaviour& b, const OpArg&) { static_cast<T&>(b).*flag = false; });
    }
    // The same for a flag of a member struct (a joint's increase or decrease flag).
    template <class S, class C>
    ClassBuilder& hold(const std::string& down, const std::string& up, S C::*outer, bool S::*flag) {
        static_assert(std::is_base_of_v<C, T>, "the flag must belong to the class or a base of it");
        add(down, OpArg::Kind::None,
            [outer, flag](Behaviour& b, const OpArg&) { (static_cast<T&>(b).*outer).*flag = true; });
        return add(up, OpArg::Kind::None,
                   [outer, flag](Behaviour& b, const OpArg&) { (static_cast<T&>(b).*outer).*flag = false; });
    }
    // A load error unless `rule` finds nothing wrong (it returns what is wrong, else "").
    ClassBuilder& check(const std::string& field, std::function<std::string(const T&)> rule) {
        info_.checks.push_back(
            {field, [rule = std::move(rule)](const Behaviour& b) { return rule(static_cast<const T&>(b)); }});
        return *this;
    }
    // Sizes, radii, masses: a negative one is a load error.
    template <class C>
    ClassBuilder& notNegative(const std::string& field, float C::*member) {
        return check(field, [member](const T& t) {
            return t.*member < 0.0f ? std::string("must not be negative") : std::string();
        });
    }
    template <class C>
    ClassBuilder& notNegative(const std::string& field, glm::vec3 C::*member) {
        return check(field, [member](const T& t) {
            const glm::vec3& v = t.*member;
            return v.x < 0.0f || v.y < 0.0f || v.z < 0.0f ? std::string("must not be negative") : std::string();
        });
    }
    template <class Base>
    ClassBuilder& inherits() {
        info_.baseType = typeid(Base);
        return *this;
    }

private:
    ClassBuilder& add(const std::string& name, OpArg::Kind kind, std::function<void(Behaviour&, const OpArg&)> f) {
        info_.operations.push_back({name, kind, std::move(f)});
        return *this;
    }
    ClassInfo& info_;
};

template <class T>
ClassBuilder<T> defineComponent(const std::string& name) {
    ClassInfo& info = Registry::instance().define(name, typeid(T), [] { return std::make_unique<T>(); });
    return ClassBuilder<T>(info);
}

// In a component's .cpp, each member named once:
//   REGISTER_COMPONENT(Menu) {
//       FIELDS(count, Menu_Panel);                  // scene fields, bound by their own names
//       OPS(Menu_Function, Level_selection);        // operations for bindings and delayed calls
//       c.hold("Pointer_Down", "Pointer_Up", &Self::held);   // a press/release pair
//   }
// `Self` is the class and `c` its builder; `c.field("name", &T::member)` and `c.op(...)`
// still declare one member where its scene name differs from the member's.
#define REGISTER_COMPONENT(T)                         \
    namespace {                                       \
    struct Registrar_##T {                            \
        using Self = T;                               \
        static void members(ClassBuilder<T>& c);      \
    };                                                \
    [[maybe_unused]] const bool registered_##T = [] { \
        auto builder = defineComponent<T>(#T);        \
        Registrar_##T::members(builder);              \
        return true;                                  \
    }();                                              \
    }                                                 \
    void Registrar_##T::members([[maybe_unused]] ClassBuilder<T>& c)

// FIELDS(a, b, ...) / OPS(f, g, ...) inside REGISTER_COMPONENT: c.field("a", &Self::a)...
#define FIELDS(...) TW_FOR_EACH(TW_DECLARE_FIELD, __VA_ARGS__)
#define OPS(...) TW_FOR_EACH(TW_DECLARE_OP, __VA_ARGS__)
#define TW_DECLARE_FIELD(m) c.field(#m, &Self::m);
#define TW_DECLARE_OP(m) c.op(#m, &Self::m);

// Applies macro(x) to each argument (up to 256).
#define TW_PARENS ()
#define TW_EXPAND(...) TW_EXPAND4(TW_EXPAND4(TW_EXPAND4(TW_EXPAND4(__VA_ARGS__))))
#define TW_EXPAND4(...) TW_EXPAND3(TW_EXPAND3(TW_EXPAND3(TW_EXPAND3(__VA_ARGS__))))
#define TW_EXPAND3(...) TW_EXPAND2(TW_EXPAND2(TW_EXPAND2(TW_EXPAND2(__VA_ARGS__))))
#define TW_EXPAND2(...) TW_EXPAND1(TW_EXPAND1(TW_EXPAND1(TW_EXPAND1(__VA_ARGS__))))
#define TW_EXPAND1(...) __VA_ARGS__
#define TW_FOR_EACH(macro, ...) __VA_OPT__(TW_EXPAND(TW_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define TW_FOR_EACH_STEP(macro, a, ...) macro(a) __VA_OPT__(TW_FOR_EACH_AGAIN TW_PARENS(macro, __VA_ARGS__))
#define TW_FOR_EACH_AGAIN() TW_FOR_EACH_STEP
