#include "platform/content/scene_loader.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/content/parsed_files.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::string_view_literals;

namespace {

constexpr int kMaxPrefabDepth = 8;
constexpr const char* kPrefabMark = "__prefab_root";
constexpr const char* kLevelMark = "__level_root";
constexpr const char* kFileMark = "__file";  // the content file an expanded entry was written in
constexpr const char* kLevelFolder = "levels/";
constexpr const char* kScenePathOfALevel = "Levels/Level_";

// "about" is a note for whoever edits the file; the loader skips it.
const std::vector<std::string> kObjectKeys = {"name",   "tag",    "active",     "position", "rotation",
                                              "scale",  "prefab", "components", "children", "override",
                                              "params", "about",  kPrefabMark,  kLevelMark, kFileMark};
// What a content file may write; the marks above are the loader's own.
const std::vector<std::string> kWrittenKeys(kObjectKeys.begin(), kObjectKeys.end() - 3);

// Far above any real scene (the deepest holds a dozen levels), low enough that every
// recursive step of the load stays well inside the stack, sanitizers included.
constexpr int kMaxJsonNesting = 256;
constexpr int kMaxObjectNesting = 100;

bool isWrittenKey(std::string_view key) {
    for (const std::string& k : kWrittenKeys)
        if (key == k) return true;
    return false;
}

// A number that stays finite once it is a float (1e39 does not).
bool isFiniteFloat(const json& v) { return v.is_number() && std::isfinite(v.get<float>()); }

std::string joinPath(const std::string& base, const std::string& name) {
    return base.empty() ? name : base + "/" + name;
}

// One step of an object path while a walk goes down the document; made into text (as
// joinPath would) only when a fault names it.
struct PathStep {
    const PathStep* up = nullptr;
    std::string_view name;
    bool slashAlways = false;  // "/override" even right after an empty path
};

std::string pathText(const PathStep* step) {
    std::vector<const PathStep*> steps;
    for (; step; step = step->up) steps.push_back(step);
    std::string out;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if ((*it)->slashAlways || !out.empty()) out += '/';
        out += (*it)->name;
    }
    return out;
}

// How deep `doc` nests, measured without recursion so that a file nested 10 000 deep is
// told apart before anything recursive reads it; fills `where` with the names on the way
// down to the first value past the limit.
bool nestsTooDeep(const json& doc, int limit, std::string& where) {
    struct Step {
        const json* value;
        int depth;
        size_t pathLength;
    };
    std::vector<Step> stack{{&doc, 0, 0}};
    std::vector<const std::string*> names;  // into the document, which outlives the walk
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        names.resize(step.pathLength);
        if (step.depth > limit) {
            for (size_t i = 0; i < names.size() && i < 4; ++i) where = joinPath(where, *names[i]);
            if (names.size() > 4) where += "/...";
            return true;
        }
        const json& v = *step.value;
        if (!v.is_structured()) continue;
        if (v.is_object())
            if (auto it = v.find("name"); it != v.end() && it->is_string())
                names.push_back(&it->get_ref<const std::string&>());
        for (const json& child : v) stack.push_back({&child, step.depth + 1, names.size()});
    }
    return false;
}

// Checks the shape of one object entry as its file wrote it, before anything merges or
// builds it: known keys, each of its type, children and components lists of objects, the
// override an object of partial entries. Returns "path: field: what is wrong", or "".
// `partial` entries (override values) may leave out the name.
std::string checkEntry(const json& e, const PathStep* parent, int depth, bool partial) {
    PathStep here{parent, "?"};
    if (e.is_object())
        if (auto it = e.find("name"); it != e.end() && it->is_string()) here.name = it->get_ref<const std::string&>();
    auto wrong = [&](const std::string& field, const std::string& what) {
        return pathText(&here) + ": " + field + ": " + what;
    };
    if (!e.is_object()) return wrong("(object)", "expected an object entry, not " + std::string(e.type_name()));
    if (depth > kMaxObjectNesting)
        return wrong("children", "objects nest deeper than " + std::to_string(kMaxObjectNesting) + " levels");
    for (auto& [key, value] : e.items()) {
        if (!isWrittenKey(key)) return wrong(key, "unknown key of an object");
        if ((key == "name" || key == "tag" || key == "prefab") && !value.is_string())
            return wrong(key, "expected a string");
        if (key == "active" && !value.is_boolean()) return wrong(key, "expected true or false");
        if (key == "position" || key == "rotation" || key == "scale") {
            if (!value.is_array() || value.size() != 3) return wrong(key, "expected an array of 3 numbers");
            for (const json& n : value)
                if (!isFiniteFloat(n)) return wrong(key, "expected an array of 3 finite numbers");
        }
        if (key == "components") {
            if (!value.is_array()) return wrong(key, "expected an array");
            for (size_t i = 0; i < value.size(); ++i)
                if (!value[i].is_object() || !value[i].contains("type") || !value[i]["type"].is_string())
                    return wrong(key, "element " + std::to_string(i) + ": each component is an object with a \"type\"");
        }
        if (key == "children") {
            if (!value.is_array()) return wrong(key, "expected an array");
            for (const json& child : value)
                if (std::string bad = checkEntry(child, &here, depth + 1, false); !bad.empty()) return bad;
        }
        if (key == "params") {
            if (!e.contains("prefab")) return wrong(key, "only an entry that places a prefab gives it params");
            if (!value.is_object()) return wrong(key, "expected an object of strings");
            for (auto& [param, text] : value.items())
                if (!text.is_string()) return wrong(key + "/" + param, "expected a string");
        }
        if (key == "override") {
            if (!value.is_object()) return wrong(key, "expected an object of paths");
            for (auto& [target, part] : value.items()) {
                const std::string step = "override/" + target;
                const PathStep overridden{&here, step};
                if (std::string bad = checkEntry(part, &overridden, depth + 1, true); !bad.empty()) return bad;
            }
        }
    }
    if (!partial && !e.contains("name") && !e.contains("prefab")) return wrong("name", "every object needs a name");
    return {};
}

// The whole check of one file's text as parsed: its nesting, then each object entry.
// `entries` are the file's top-level objects (a scene's "objects", or a prefab's root).
std::string checkFile(const json& doc, const std::vector<const json*>& entries) {
    std::string where;
    if (nestsTooDeep(doc, kMaxJsonNesting, where))
        return (where.empty() ? std::string("(file)") : where) + ": (nesting): nests deeper than " +
               std::to_string(kMaxJsonNesting) + " levels";
    for (const json* e : entries)
        if (std::string bad = checkEntry(*e, nullptr, 0, false); !bad.empty()) return bad;
    return {};
}

// Marks every object and component entry a prefab file writes with that file, the partial
// entries of its overrides included. Done on the prefab's copy before its nested prefabs
// expand (they mark their own), so each entry is marked once; a component keeps the file
// that declared it even when another file's entry adds fields to it (mergeObject keeps the
// mark), so its "~" means the root of that file's prefab.
void markFile(json& entry, const std::string& file) {
    if (!entry.is_object()) return;
    entry[kFileMark] = file;
    if (auto it = entry.find("components"); it != entry.end() && it->is_array())
        for (json& c : *it)
            if (c.is_object()) c[kFileMark] = file;
    if (auto it = entry.find("children"); it != entry.end() && it->is_array())
        for (json& c : *it) markFile(c, file);
    if (auto it = entry.find("override"); it != entry.end() && it->is_object())
        for (auto& [path, partial] : it->items()) markFile(partial, file);
}

// Whether any string of `v` starts with '$' (a param of the prefab).
bool mentionsParams(const json& v) {
    if (v.is_string()) return !v.get_ref<const std::string&>().empty() && v.get_ref<const std::string&>()[0] == '$';
    if (!v.is_structured()) return false;
    for (const json& child : v)
        if (mentionsParams(child)) return true;
    return false;
}

// A prefab never spells where the scene puts a level: "Levels/Level_15/Crane" breaks the
// moment the level is laid out elsewhere. Returns the first such string with its object path.
bool findScenePathOfALevel(const json& v, const PathStep* where, std::string& path, std::string& found) {
    if (v.is_string()) {
        if (v.get_ref<const std::string&>().rfind(kScenePathOfALevel, 0) != 0) return false;
        path = pathText(where);
        found = v.get<std::string>();
        return true;
    }
    if (v.is_array()) {
        for (const json& e : v)
            if (findScenePathOfALevel(e, where, path, found)) return true;
        return false;
    }
    if (!v.is_object()) return false;
    PathStep named{where, {}};
    const PathStep* here = where;
    if (auto it = v.find("name"); it != v.end() && it->is_string()) {
        named.name = it->get_ref<const std::string&>();
        here = &named;
    }
    const PathStep overridden{here, "override", true};
    for (auto& [key, value] : v.items())
        if (findScenePathOfALevel(value, key == "override" ? &overridden : here, path, found)) return true;
    return false;
}

// A prefab's strings "$name" and "$name/A/B" take the value its placing entry gives the
// param in "params" ("$crane" -> "^/Grab_Crane", "$crane/Arm" -> "^/Grab_Crane/Arm").
// Counts each param's uses; returns false with the object path and the string of the first
// "$..." that no param gives.
bool substituteParams(json& v, const json& params, const std::string& where, std::map<std::string, int>& uses,
                      std::string& badPath, std::string& badString) {
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        if (text.empty() || text[0] != '$') return true;
        const size_t slash = text.find('/');
        const std::string param = text.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        if (!params.contains(param)) {
            badPath = where;
            badString = text;
            return false;
        }
        ++uses[param];
        v = params[param].get<std::string>() + (slash == std::string::npos ? "" : text.substr(slash));
        return true;
    }
    if (!v.is_structured()) return true;
    const std::string here = v.is_object() && v.contains("name") && v["name"].is_string()
                                 ? joinPath(where, v["name"].get<std::string>())
                                 : where;
    for (json& child : v)
        if (!substituteParams(child, params, here, uses, badPath, badString)) return false;
    return true;
}

// Merges `over` into `base`: plain keys replace, components merge by type, children append.
void mergeObject(json& base, const json& over) {
    for (auto& [key, value] : over.items()) {
        if (key == "prefab" || key == "override" || key == "params" || key == kFileMark) continue;
        if (key == "components") {
            json& list = base["components"];
            if (!list.is_array()) list = json::array();
            for (const json& comp : value) {
                bool merged = false;
                for (json& existing : list)
                    if (existing.value("type", "") == comp.value("type", "")) {
                        // The component stays declared where it was first written.
                        json mark = existing.contains(kFileMark) ? existing[kFileMark] : json();
                        existing.update(comp);
                        if (mark.is_null()) existing.erase(kFileMark);
                        else existing[kFileMark] = std::move(mark);
                        merged = true;
                        break;
                    }
                if (!merged) list.push_back(comp);
            }
        } else if (key == "children") {
            json& list = base["children"];
            if (!list.is_array()) list = json::array();
            for (const json& c : value) list.push_back(c);
        } else {
            base[key] = value;
        }
    }
}

json* childByPath(json& entry, const std::string& path) {
    json* cur = &entry;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        json* next = nullptr;
        if (cur->contains("children"))
            for (json& c : (*cur)["children"])
                if (c.value("name", "") == part) {
                    next = &c;
                    break;
                }
        if (!next) return nullptr;
        cur = next;
    }
    return cur;
}

// Where a component was declared: its object, the nearest prefab and level roots, its file.
// The file names point into the document being built (or at its label), which outlives the build.
struct Origin {
    Object* prefabRoot = nullptr;
    Object* levelRoot = nullptr;
    const std::string* file = nullptr;
};

struct Pending {
    Behaviour* component;
    Object* object;
    Origin origin;
    const json* desc;
};

// Object paths of scene files: "~" the prefab's root, "^" the level's root, "." the object
// itself (each may go on with "/A/B"), "A/B" from a scene root, and a bare name that must
// name exactly one object of the scene.
class PathResolver : public RefResolver {
public:
    PathResolver(const Scene& scene, Object* self, const Origin& origin)
        : scene_(scene), self_(self), origin_(origin) {}
    Object* resolve(const std::string& path, std::string& error) const override {
        Object* found = nullptr;
        if (path == "~" || path.rfind("~/", 0) == 0) {
            Object* base = origin_.prefabRoot ? origin_.prefabRoot : &self_->root();
            found = path == "~" ? base : base->findChild(path.substr(2));
        } else if (path == "^" || path.rfind("^/", 0) == 0) {
            if (!origin_.levelRoot) {
                error = "\"" + path + "\" starts at the level's root, but this object is not inside a level";
                return nullptr;
            }
            found = path == "^" ? origin_.levelRoot : origin_.levelRoot->findChild(path.substr(2));
        } else if (path == "." || path.rfind("./", 0) == 0) {
            found = path == "." ? self_ : self_->findChild(path.substr(2));
        } else if (path.find('/') == std::string::npos) {
            return resolveBareName(path, error);
        } else {
            found = scene_.findAny(path);
        }
        if (!found) error = "no object at path \"" + path + "\"";
        return found;
    }

private:
    Object* resolveBareName(const std::string& name, std::string& error) const {
        Object* first = nullptr;
        Object* second = nullptr;
        for (Object* o : scene_.objectsInOrder()) {
            if (o->name != name) continue;
            if (first) {
                second = o;
                break;
            }
            first = o;
        }
        if (!first) error = "no object at path \"" + name + "\"";
        if (second)
            error = "the name \"" + name + "\" matches " + first->path() + " and " + second->path() +
                    "; write a path (\"^/...\" in a level, \"~/...\" in a prefab)";
        return second ? nullptr : first;
    }

    const Scene& scene_;
    Object* self_;
    const Origin& origin_;
};

std::string readVec3(const json* written, glm::vec3& out) {
    if (!written) return {};
    const json& v = *written;
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        return "expected an array of 3 numbers";
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return {};
}

class Builder {
public:
    explicit Builder(Scene& scene) : scene_(scene) {}

    bool build(const json& desc, Object* parent, Origin origin, std::string& error) {
        auto fail = [&](const std::string& field, const std::string& what) {
            const std::string where =
                (parent ? parent->path() + "/" : "") + (desc.is_object() ? desc.value("name", "?") : std::string("?"));
            error = *origin.file + ": " + where + ": " + field + ": " + what;
            return false;
        };
        if (!desc.is_object()) return fail("(object)", "expected an object entry");
        // One walk over the entry's keys finds every part (a look-up per part costs more).
        const json *name = nullptr, *tag = nullptr, *active = nullptr, *position = nullptr, *rotation = nullptr,
                   *scale = nullptr, *components = nullptr, *children = nullptr, *prefabMark = nullptr,
                   *levelMark = nullptr, *fileMark = nullptr;
        const std::string* unknown = nullptr;
        for (auto it = desc.begin(); it != desc.end(); ++it) {
            const std::string_view key = it.key();
            const json* value = &it.value();
            if (key == "name"sv) name = value;
            else if (key == "tag"sv) tag = value;
            else if (key == "active"sv) active = value;
            else if (key == "position"sv) position = value;
            else if (key == "rotation"sv) rotation = value;
            else if (key == "scale"sv) scale = value;
            else if (key == "components"sv) components = value;
            else if (key == "children"sv) children = value;
            else if (key == std::string_view(kPrefabMark)) prefabMark = value;
            else if (key == std::string_view(kLevelMark)) levelMark = value;
            else if (key == std::string_view(kFileMark)) fileMark = value;
            else if (key != "prefab"sv && key != "override"sv && key != "about"sv && !unknown) unknown = &it.key();
        }
        if (fileMark && fileMark->is_string()) origin.file = &fileMark->get_ref<const std::string&>();
        if (unknown) return fail(*unknown, "unknown key of an object");
        if (!name || !name->is_string()) return fail("name", "every object needs a name");
        Object& o = scene_.createObject(name->get<std::string>(), parent);
        if (prefabMark && prefabMark->is_boolean() && prefabMark->get<bool>()) {
            origin.prefabRoot = &o;
            prefabRoots_.emplace_back(origin.file, &o);
        }
        if (levelMark && levelMark->is_boolean() && levelMark->get<bool>()) origin.levelRoot = &o;
        if (tag) {
            if (!tag->is_string()) return fail("tag", "expected a string");
            o.tag = tag->get<std::string>();
        }
        if (active) {
            if (!active->is_boolean()) return fail("active", "expected true or false");
            o.setActive(active->get<bool>());
        }
        glm::vec3 euler{0.0f};
        if (auto e = readVec3(position, o.transform().localPosition); !e.empty()) return fail("position", e);
        if (auto e = readVec3(rotation, euler); !e.empty()) return fail("rotation", e);
        if (auto e = readVec3(scale, o.transform().localScale); !e.empty()) return fail("scale", e);
        o.transform().setLocalEulerAngles(euler);

        if (components) {
            if (!components->is_array()) return fail("components", "expected an array");
            for (const json& c : *components) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    return fail("components", "each component needs a \"type\"");
                const std::string& type = c["type"].get_ref<const std::string&>();
                const ClassInfo* info = Registry::instance().find(type);
                if (!info) return fail(type, "unknown component");
                std::unique_ptr<Behaviour> made = info->create();
                Behaviour& made_ref = *made;
                Behaviour& b = o.attach(std::move(made), typeid(made_ref));
                pending_.push_back({&b, &o, declaredIn(origin, prefabRoots_, c), &c});
            }
        }
        if (children) {
            if (!children->is_array()) return fail("children", "expected an array");
            for (const json& child : *children)
                if (!build(child, &o, origin, error)) return false;
        }
        if (origin.prefabRoot == &o) prefabRoots_.pop_back();
        return true;
    }

    bool bindFields(std::string& error) {
        for (const Pending& p : pending_) {
            const ClassInfo* info = p.component->classInfo();
            PathResolver resolver(scene_, p.object, p.origin);
            const std::string& file = *p.origin.file;
            for (auto& [key, value] : p.desc->items()) {
                if (key == "type" || key == kFileMark) continue;
                if (key == "enabled") {
                    if (!value.is_boolean())
                        return fail(error, file, *p.object, info->name + "." + key, "expected true or false");
                    p.component->setEnabled(value.get<bool>());
                    continue;
                }
                const FieldInfo* f = info->field(key);
                if (!f) return fail(error, file, *p.object, info->name + "." + key, "unknown field");
                if (std::string e = f->set(*p.component, value, resolver); !e.empty())
                    return fail(error, file, *p.object, info->name + "." + key, e);
            }
            for (const ClassInfo* c = info; c; c = c->base())
                for (const CheckInfo& rule : c->checks)
                    if (std::string e = rule.what(*p.component); !e.empty())
                        return fail(error, file, *p.object, info->name + "." + rule.field, e);
        }
        return true;
    }

private:
    // A component's "~" is the root of the prefab whose file declared it (a site file's
    // fields on its nested worker mean the site); one declared in a scene file keeps the
    // nearest prefab root.
    using PrefabRoots = std::vector<std::pair<const std::string*, Object*>>;
    static Origin declaredIn(const Origin& object, const PrefabRoots& roots, const json& component) {
        Origin o = object;
        if (!component.contains(kFileMark) || !component[kFileMark].is_string()) return o;
        o.file = &component[kFileMark].get_ref<const std::string&>();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (*it->first == *o.file) {
                o.prefabRoot = it->second;
                break;
            }
        return o;
    }
    static bool fail(std::string& error, const std::string& file, Object& o, const std::string& field,
                     const std::string& what) {
        error = file + ": " + o.path() + ": " + field + ": " + what;
        return false;
    }
    Scene& scene_;
    std::vector<Pending> pending_;
    PrefabRoots prefabRoots_;  // the prefab roots enclosing the object being built, and their files, outermost first
};

}  // namespace

bool SceneLoader::expandPrefabs(json& entry, std::string& error, int depth, const std::string& file) const {
    if (!entry.is_object()) return true;
    if (entry.contains("children") && entry["children"].is_array())
        for (json& c : entry["children"])
            if (!expandPrefabs(c, error, depth, file)) return false;
    if (!entry.contains("prefab")) return true;
    // Every error names the file this entry was written in (when the caller says which).
    const std::string where =
        (file.empty() ? "" : file + ": ") +
        (entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : std::string("?"));
    if (depth >= kMaxPrefabDepth) {
        error = where + ": prefab: prefabs nest too deep (a prefab that includes itself?)";
        return false;
    }
    if (!entry["prefab"].is_string()) {
        error = where + ": prefab: expected a prefab name";
        return false;
    }
    const std::string name = entry["prefab"].get<std::string>();
    const fs::path rel = fs::path(name + ".json").lexically_normal();
    if (rel.is_absolute() || rel.empty() || *rel.begin() == "..") {
        error = where + ": prefab: \"" + name + "\" is not a name inside the prefab folder";
        return false;
    }
    const fs::path prefabFile = contentDir_ / "prefabs" / rel;
    bool opened = false;
    const std::shared_ptr<const json> parsed = ParsedFiles::shared().json(prefabFile, opened);
    if (!opened) {
        error = where + ": prefab: no prefab \"" + name + "\"";
        return false;
    }
    if (sourcesSeen_) sourcesSeen_->push_back(prefabFile);
    const std::string prefabLabel = "prefabs/" + rel.generic_string();
    if (!parsed || !parsed->is_object()) {
        error = prefabLabel + ": (file): (parse): " + (parsed ? "expected an object entry" : "not valid JSON");
        return false;
    }
    const PrefabFile& facts = prefabFacts(prefabFile, parsed);
    // The prefab's own faults name its own file; checked before anything copies or walks it.
    if (!facts.fault.empty()) {
        error = prefabLabel + ": " + facts.fault;
        return false;
    }
    // A prefab that includes itself, directly or through others, would expand until the depth
    // limit with every copy multiplying: refuse it at once, naming the chain.
    for (const std::string& open : expanding_)
        if (open == name) {
            std::string chain;
            for (const std::string& n : expanding_) chain += n + " -> ";
            error = where + ": prefab: \"" + name + "\" includes itself (" + chain + name + ")";
            return false;
        }
    if (!facts.levelPath.empty()) {
        error = where + ": prefab: " + prefabLabel + ": " + facts.levelPathObject + ": \"" + facts.levelPath +
                "\" names the level by its place in the scene; write \"^/...\" for this level's root";
        return false;
    }
    json base = *parsed;
    markFile(base, prefabLabel);
    // Params fill the prefab's own "$..." strings, before its nested prefabs expand (so it may
    // hand a param on: "params": {"crane": "$crane"}).
    const json params = entry.contains("params") ? entry["params"] : json::object();
    std::map<std::string, int> uses;
    std::string badObject, badPath;
    if ((facts.mentionsParams || !params.empty()) && !substituteParams(base, params, "", uses, badObject, badPath)) {
        error = where + ": prefab: " + prefabLabel + ": " + (badObject.empty() ? "(root)" : badObject) + ": \"" +
                badPath + "\" needs the param \"" + badPath.substr(1, badPath.find('/') - 1) +
                "\", which the entry does not give (\"params\": {...})";
        return false;
    }
    for (auto& [param, value] : params.items())
        if (uses[param] == 0) {
            error = where + ": params: " + prefabLabel + " uses no \"$" + param + "\"";
            return false;
        }
    expanding_.push_back(name);
    const bool baseExpanded = expandPrefabs(base, error, depth + 1, prefabLabel);
    expanding_.pop_back();
    if (!baseExpanded) return false;
    mergeObject(base, entry);
    if (entry.contains("override")) {
        if (!entry["override"].is_object()) {
            error = where + ": override: expected an object of paths";
            return false;
        }
        for (auto& [path, partial] : entry["override"].items()) {
            json* target = childByPath(base, path);
            if (!target) {
                error = where + ": override: the prefab has no object at \"" + path + "\"";
                return false;
            }
            json expanded = partial;
            if (!expandPrefabs(expanded, error, depth + 1, file)) return false;
            mergeObject(*target, expanded);
        }
    }
    base.erase("prefab");
    base[kPrefabMark] = true;
    if (name.rfind(kLevelFolder, 0) == 0) base[kLevelMark] = true;
    entry = std::move(base);
    return true;
}

const SceneLoader::PrefabFile& SceneLoader::prefabFacts(const fs::path& file,
                                                       const std::shared_ptr<const json>& parsed) const {
    PrefabFile& facts = prefabFiles_[file];
    if (facts.parsed == parsed) return facts;
    facts = PrefabFile{};
    facts.parsed = parsed;
    facts.fault = checkFile(*parsed, {parsed.get()});
    if (!facts.fault.empty()) return facts;  // nothing else may walk a file that fails its check
    findScenePathOfALevel(*parsed, nullptr, facts.levelPathObject, facts.levelPath);
    facts.mentionsParams = mentionsParams(*parsed);
    return facts;
}

std::unique_ptr<Scene> SceneLoader::loadFile(Engine& engine, const std::string& sceneName, int buildIndex,
                                             const fs::path& file, std::string& error) const {
    const std::string label = file.filename().string();
    // The scene with its prefabs expanded is kept while none of those files changes.
    if (std::shared_ptr<const json> expanded = ParsedFiles::shared().derived(file))
        return buildScene(engine, sceneName, buildIndex, *expanded, label, error);
    bool opened = false;
    const std::shared_ptr<const json> doc = ParsedFiles::shared().json(file, opened);
    if (!opened) {
        error = label + ": (file): (read): cannot open " + file.string();
        return nullptr;
    }
    if (!doc) {
        error = label + ": (file): (parse): not valid JSON";
        return nullptr;
    }
    if (!checkScene(*doc, label, error)) return nullptr;
    std::vector<fs::path> sources{file};
    sourcesSeen_ = &sources;
    auto expanded = std::make_shared<json>(*doc);
    const bool ok = expandScene(*expanded, label, error);
    sourcesSeen_ = nullptr;
    if (!ok) return nullptr;
    ParsedFiles::shared().keepDerived(file, expanded, sources);
    return buildScene(engine, sceneName, buildIndex, *expanded, label, error);
}

bool SceneLoader::expandScene(json& doc, const std::string& label, std::string& error) const {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = label + ": (file): objects: expected {\"objects\": [...]}";
        return false;
    }
    for (json& entry : doc["objects"])
        if (!expandPrefabs(entry, error, 0, label)) return false;
    return true;
}

bool SceneLoader::checkScene(const json& doc, const std::string& label, std::string& error) const {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = label + ": (file): objects: expected {\"objects\": [...]}";
        return false;
    }
    std::vector<const json*> entries;
    for (const json& entry : doc["objects"]) entries.push_back(&entry);
    if (std::string bad = checkFile(doc, entries); !bad.empty()) {
        error = label + ": " + bad;
        return false;
    }
    return true;
}

std::unique_ptr<Scene> SceneLoader::buildScene(Engine& engine, const std::string& sceneName, int buildIndex,
                                               const json& doc, const std::string& label, std::string& error) const {
    auto scene = std::make_unique<Scene>(engine, sceneName, buildIndex);
    Builder builder(*scene);
    Origin origin;
    origin.file = &label;
    for (const json& entry : doc["objects"])
        if (!builder.build(entry, nullptr, origin, error)) return nullptr;
    if (!builder.bindFields(error)) return nullptr;
    return scene;
}

std::unique_ptr<Scene> SceneLoader::loadJson(Engine& engine, const std::string& sceneName, int buildIndex,
                                             const json& docIn, const std::string& label, std::string& error) const {
    if (!checkScene(docIn, label, error)) return nullptr;
    json doc = docIn;
    if (!expandScene(doc, label, error)) return nullptr;
    return buildScene(engine, sceneName, buildIndex, doc, label, error);
}
