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
    std::type_index baseType{typeid(void)};  // fields and operations are inherited from it
    const ClassInfo* base() const;

    const FieldInfo* field(const std::string& n) const;
    const OpInfo* operation(const std::string& n) const;
};

class Registry {
public:
    static Registry& instance();

    ClassInfo& define(const std::string& name, std::type_index type, std::function<std::unique_ptr<Behaviour>()> create);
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
        return add(name, OpArg::Kind::String,
                   [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(a.text); });
    }
    ClassBuilder& op(const std::string& name, void (T::*fn)(const std::string&)) {
        return add(name, OpArg::Kind::String,
                   [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(a.text); });
    }
    ClassBuilder& op(const std::string& name, void (T::*fn)(Object*)) {
        return add(name, OpArg::Kind::Object,
                   [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(a.object); });
    }
    ClassBuilder& op(const std::string& name, void (T::*fn)(float)) {
        return add(name, OpArg::Kind::Float,
                   [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(a.number); });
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

// In a component's .cpp:  REGISTER_COMPONENT(Menu) { c.field("count", &Menu::count); ... }
#define REGISTER_COMPONENT(T)                                                    \
    static void registerMembers_##T(ClassBuilder<T>& c);                         \
    [[maybe_unused]] static const bool registered_##T = [] {                     \
        auto builder = defineComponent<T>(#T);                                   \
        registerMembers_##T(builder);                                            \
        return true;                                                             \
    }();                                                                         \
    static void registerMembers_##T([[maybe_unused]] ClassBuilder<T>& c)
