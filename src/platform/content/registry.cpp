/*
 * Holds the component classes by name and by C++ type, and finds their fields and operations for
 * the scene loader and for bindings. Lookups try the class itself, then climb through its base, so
 * a derived declaration hides a base one of the same name.
 */
#include "platform/content/registry.h"

#include <algorithm>

const FieldInfo* ClassInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    const ClassInfo* b = base();
    return b ? b->field(n) : nullptr;
}

const OpInfo* ClassInfo::operation(const std::string& n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    const ClassInfo* b = base();
    return b ? b->operation(n) : nullptr;
}

const ClassInfo* ClassInfo::base() const {
    // `void` marks a class without a base. The base is looked up at each call, so classes may
    // register in any order; an unregistered one gives null.
    if (baseType == std::type_index(typeid(void))) return nullptr;
    auto* b = Registry::instance().findByTypeIndex(baseType);
    // A class naming itself as base would otherwise recurse forever.
    return b == this ? nullptr : b;
}

Registry& Registry::instance() {
    // Built on first use, since registrations run during static initialisation, in no fixed order
    // across source files.
    static Registry registry;
    return registry;
}

ClassInfo& Registry::define(const std::string& name, std::type_index type,
                            std::function<std::unique_ptr<Behaviour>()> create) {
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = type;
    info->create = std::move(create);
    // The heap object stays put when the map rehashes or the pointer moves, so this reference and
    // the one in `byType_` remain valid.
    ClassInfo& ref = *info;
    byName_[name] = std::move(info);
    byType_[type] = &ref;
    return ref;
}

const ClassInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::findByType(const std::type_info& type) const { return findByTypeIndex(type); }

const ClassInfo* Registry::findByTypeIndex(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::classNames() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

bool Registry::invoke(Behaviour& target, const std::string& operation, const OpArg& arg) const {
    const ClassInfo* info = target.classInfo();
    const OpInfo* op = info ? info->operation(operation) : nullptr;
    if (!op) return false;
    op->call(target, arg);
    return true;
}
