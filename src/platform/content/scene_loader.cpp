#include "platform/content/scene_loader.h"

#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <unordered_map>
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
// A component entry's note of the file that declared it: the loader's own in a prefab file,
// kept as written in a scene file.
constexpr const char* kFileMark = "__file";
constexpr const char* kLevelFolder = "levels/";
constexpr const char* kScenePathOfALevel = "Levels/Level_";

// What a content file may write in an object entry. "about" is a note for whoever edits the
// file; the loader skips it.
const std::vector<std::string> kWrittenKeys = {"name",       "tag",      "active",   "position",
                                               "rotation",   "scale",    "prefab",   "components",
                                               "children",   "override", "params",   "about"};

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

// What the strings of a file hold, as a plain walk sees them: a param ("$..."), a string that
// spells where the scene puts a level ("Levels/Level_15/...").
struct StringsSeen {
    bool param = false;
    bool levelPath = false;
};

// Whether a value below `v` (at `depth`) lies deeper than `limit`: a plain walk that goes no
// deeper than the limit, so even a file nested 10 000 deep keeps the stack short. With `seen`,
// it also notes the strings it passes (the same walk then serves both questions).
// The document's own containers are walked (not its iterators, which ask each value's type at
// every step).
bool deeperThan(const json& v, int depth, int limit, StringsSeen* seen = nullptr) {
    if (depth > limit) return true;
    switch (v.type()) {
        case json::value_t::string:
            if (seen) {
                const std::string& text = v.get_ref<const std::string&>();
                if (!text.empty() && text[0] == '$') seen->param = true;
                if (text.rfind(kScenePathOfALevel, 0) == 0) seen->levelPath = true;
            }
            return false;
        case json::value_t::object:
            for (const auto& entry : v.get_ref<const json::object_t&>())
                if (deeperThan(entry.second, depth + 1, limit, seen)) return true;
            return false;
        case json::value_t::array:
            for (const json& child : v.get_ref<const json::array_t&>())
                if (deeperThan(child, depth + 1, limit, seen)) return true;
            return false;
        default:
            return false;
    }
}

// How deep `doc` nests, measured without recursion so that a file nested 10 000 deep is
// told apart before anything recursive reads it; fills `where` with the names on the way
// down to the first value past the limit.
bool nestsTooDeep(const json& doc, int limit, std::string& where) {
    if (!deeperThan(doc, 0, limit)) return false;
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
    for (const auto& [keyText, value] : e.get_ref<const json::object_t&>()) {
        // Keys compared as views: told apart by length before any byte is read.
        const std::string_view key = keyText;
        if (!isWrittenKey(key)) return wrong(keyText, "unknown key of an object");
        if ((key == "name"sv || key == "tag"sv || key == "prefab"sv) && !value.is_string())
            return wrong(keyText, "expected a string");
        if (key == "active"sv && !value.is_boolean()) return wrong(keyText, "expected true or false");
        if (key == "position"sv || key == "rotation"sv || key == "scale"sv) {
            if (!value.is_array() || value.size() != 3) return wrong(keyText, "expected an array of 3 numbers");
            for (const json& n : value)
                if (!isFiniteFloat(n)) return wrong(keyText, "expected an array of 3 finite numbers");
        }
        if (key == "components"sv) {
            if (!value.is_array()) return wrong(keyText, "expected an array");
            for (size_t i = 0; i < value.size(); ++i)
                if (!value[i].is_object() || !value[i].contains("type") || !value[i]["type"].is_string())
                    return wrong(keyText, "element " + std::to_string(i) + ": each component is an object with a \"type\"");
        }
        if (key == "children"sv) {
            if (!value.is_array()) return wrong(keyText, "expected an array");
            for (const json& child : value)
                if (std::string bad = checkEntry(child, &here, depth + 1, false); !bad.empty()) return bad;
        }
        if (key == "params"sv) {
            if (!e.contains("prefab")) return wrong(keyText, "only an entry that places a prefab gives it params");
            if (!value.is_object()) return wrong(keyText, "expected an object of strings");
            for (auto& [param, text] : value.items())
                if (!text.is_string()) return wrong(keyText + "/" + param, "expected a string");
        }
        if (key == "override"sv) {
            if (!value.is_object()) return wrong(keyText, "expected an object of paths");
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
// `nestingKnownWithin`: the caller's own walk found the file within the nesting limit.
std::string checkFile(const json& doc, const std::vector<const json*>& entries, bool nestingKnownWithin = false) {
    std::string where;
    if (!nestingKnownWithin && nestsTooDeep(doc, kMaxJsonNesting, where))
        return (where.empty() ? std::string("(file)") : where) + ": (nesting): nests deeper than " +
               std::to_string(kMaxJsonNesting) + " levels";
    for (const json* e : entries)
        if (std::string bad = checkEntry(*e, nullptr, 0, false); !bad.empty()) return bad;
    return {};
}

// What a prefab file's strings tell: whether any is a param ("$..."), and the first that spells
// where the scene puts a level ("Levels/Level_15/Crane", which breaks the moment the level is
// laid out elsewhere), with its object path. Returns true once both are known.
struct FileStrings {
    bool mentionsParams = false;
    bool spellsLevelPath = false;
    std::string levelPathObject, levelPath;
};

bool scanStrings(const json& v, const PathStep* where, FileStrings& out) {
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        if (!text.empty() && text[0] == '$') out.mentionsParams = true;
        if (!out.spellsLevelPath && text.rfind(kScenePathOfALevel, 0) == 0) {
            out.spellsLevelPath = true;
            out.levelPathObject = pathText(where);
            out.levelPath = text;
        }
        return out.mentionsParams && out.spellsLevelPath;
    }
    if (v.is_array()) {
        for (const json& e : v)
            if (scanStrings(e, where, out)) return true;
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
    for (auto it = v.begin(); it != v.end(); ++it)
        if (scanStrings(it.value(), std::string_view(it.key()) == "override"sv ? &overridden : here, out)) return true;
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

}  // namespace

// An object entry with its prefabs expanded. It points into the parsed files (kept by the
// ExpandedScene) instead of copying them: a level places the same machines many times over.
struct ExpandedComponent {
    const std::string* type = nullptr;
    const std::string* file = nullptr;  // the file that declared it; null for a scene file's own
    // Every key but "type" and the file mark, in the order a JSON object keeps them (by key).
    std::vector<std::pair<const std::string*, const json*>> fields;
};

struct ExpandedEntry {
    const json *name = nullptr, *tag = nullptr, *active = nullptr, *position = nullptr, *rotation = nullptr,
               *scale = nullptr;
    // A placement not yet expanded: its prefab, overrides and params as written.
    const json *prefab = nullptr, *overrides = nullptr, *params = nullptr;
    const std::string* file = nullptr;  // the prefab file that wrote it; null for the scene file's own
    bool prefabRoot = false;            // the root of a placed prefab
    bool levelRoot = false;             // the root of a placed level (a prefab of prefabs/levels/)
    std::vector<ExpandedComponent> components;
    std::vector<ExpandedEntry> children;
};

struct ExpandedScene {
    std::vector<ExpandedEntry> objects;
    std::vector<std::shared_ptr<const json>> documents;  // the parsed files the entries point into
    std::deque<json> filled;                             // prefab copies whose "$..." took their params
    std::deque<std::string> files;                       // the file names the entries point at
};

namespace {

// A component entry as its file wrote it. A prefab file's entries all name that file; a scene
// file's component may carry its own file mark.
ExpandedComponent componentOf(const json& c, const std::string* file) {
    ExpandedComponent out;
    out.file = file;
    out.fields.reserve(c.size());
    for (auto it = c.begin(); it != c.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type"sv) out.type = &it.value().get_ref<const std::string&>();
        else if (key == std::string_view(kFileMark)) {
            if (!file && it.value().is_string()) out.file = &it.value().get_ref<const std::string&>();
        } else out.fields.emplace_back(&key, &it.value());
    }
    return out;
}

// An object entry (checked already) as its file wrote it, `file` the prefab file or null.
ExpandedEntry entryOf(const json& e, const std::string* file) {
    ExpandedEntry out;
    out.file = file;
    for (auto it = e.begin(); it != e.end(); ++it) {
        const std::string_view key = it.key();
        const json* value = &it.value();
        if (key == "name"sv) out.name = value;
        else if (key == "tag"sv) out.tag = value;
        else if (key == "active"sv) out.active = value;
        else if (key == "position"sv) out.position = value;
        else if (key == "rotation"sv) out.rotation = value;
        else if (key == "scale"sv) out.scale = value;
        else if (key == "prefab"sv) out.prefab = value;
        else if (key == "override"sv) out.overrides = value;
        else if (key == "params"sv) out.params = value;
        else if (key == "components"sv) {
            out.components.reserve(value->size());
            for (const json& c : *value) out.components.push_back(componentOf(c, file));
        } else if (key == "children"sv) {
            out.children.reserve(value->size());
            for (const json& c : *value) out.children.push_back(entryOf(c, file));
        }
    }
    return out;
}

// Fields of `over` replace those of `into` with the same key; both stay in key order.
void mergeFields(ExpandedComponent& into, const ExpandedComponent& over) {
    std::vector<std::pair<const std::string*, const json*>> merged;
    merged.reserve(into.fields.size() + over.fields.size());
    auto a = into.fields.cbegin();
    auto b = over.fields.cbegin();
    while (a != into.fields.cend() || b != over.fields.cend()) {
        if (b == over.fields.cend() || (a != into.fields.cend() && *a->first < *b->first)) {
            merged.push_back(*a++);
        } else {
            if (a != into.fields.cend() && !(*b->first < *a->first)) ++a;  // the same key: over's value
            merged.push_back(*b++);
        }
    }
    into.fields = std::move(merged);
    into.type = over.type;
}

// Merges `over` into `base`: plain keys replace, components merge by type (a merged component
// stays declared where it was first written), children append.
void mergeEntry(ExpandedEntry& base, ExpandedEntry&& over) {
    for (const json* ExpandedEntry::*key : {&ExpandedEntry::name, &ExpandedEntry::tag, &ExpandedEntry::active,
                                             &ExpandedEntry::position, &ExpandedEntry::rotation, &ExpandedEntry::scale})
        if (over.*key) base.*key = over.*key;
    base.prefabRoot = base.prefabRoot || over.prefabRoot;
    base.levelRoot = base.levelRoot || over.levelRoot;
    for (ExpandedComponent& comp : over.components) {
        bool merged = false;
        for (ExpandedComponent& existing : base.components)
            if (*existing.type == *comp.type) {
                mergeFields(existing, comp);
                merged = true;
                break;
            }
        if (!merged) base.components.push_back(std::move(comp));
    }
    base.children.reserve(base.children.size() + over.children.size());
    for (ExpandedEntry& c : over.children) base.children.push_back(std::move(c));
}

// The object at "A/B" below `entry` (each step the first child of that name); "" is `entry`.
ExpandedEntry* childByPath(ExpandedEntry& entry, const std::string& path) {
    ExpandedEntry* cur = &entry;
    size_t from = 0;
    while (from < path.size()) {
        const size_t slash = path.find('/', from);
        const std::string_view part =
            std::string_view(path).substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        from = slash == std::string::npos ? path.size() : slash + 1;
        ExpandedEntry* next = nullptr;
        for (ExpandedEntry& c : cur->children) {
            const std::string_view name =
                c.name && c.name->is_string() ? std::string_view(c.name->get_ref<const std::string&>()) : ""sv;
            if (name == part) {
                next = &c;
                break;
            }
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
    const ExpandedComponent* desc;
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

    bool build(const ExpandedEntry& desc, Object* parent, Origin origin, std::string& error) {
        auto fail = [&](const std::string& field, const std::string& what) {
            const std::string where = (parent ? parent->path() + "/" : "") +
                                      (desc.name && desc.name->is_string() ? desc.name->get<std::string>() : "?");
            error = *origin.file + ": " + where + ": " + field + ": " + what;
            return false;
        };
        if (desc.file) origin.file = desc.file;
        if (!desc.name || !desc.name->is_string()) return fail("name", "every object needs a name");
        Object& o = scene_.createObject(desc.name->get_ref<const std::string&>(), parent);
        if (desc.prefabRoot) {
            origin.prefabRoot = &o;
            prefabRoots_.emplace_back(origin.file, &o);
        }
        if (desc.levelRoot) origin.levelRoot = &o;
        if (desc.tag) {
            if (!desc.tag->is_string()) return fail("tag", "expected a string");
            o.tag = desc.tag->get_ref<const std::string&>();
        }
        if (desc.active) {
            if (!desc.active->is_boolean()) return fail("active", "expected true or false");
            o.setActive(desc.active->get<bool>());
        }
        glm::vec3 euler{0.0f};
        glm::vec3 position = o.transform().localPosition, scale = o.transform().localScale;
        if (auto e = readVec3(desc.position, position); !e.empty()) return fail("position", e);
        if (auto e = readVec3(desc.rotation, euler); !e.empty()) return fail("rotation", e);
        if (auto e = readVec3(desc.scale, scale); !e.empty()) return fail("scale", e);
        o.transform().localPosition = position;  // written whole, so the physics hears of it
        o.transform().localScale = scale;
        // No rotation written leaves the identity a transform starts with, which angles of 0 make.
        if (desc.rotation) o.transform().setLocalEulerAngles(euler);

        for (const ExpandedComponent& c : desc.components) {
            const ClassInfo* info = Registry::instance().find(*c.type);
            if (!info) return fail(*c.type, "unknown component");
            std::unique_ptr<Behaviour> made = info->create();
            Behaviour& made_ref = *made;
            Behaviour& b = o.attach(std::move(made), typeid(made_ref));
            pending_.push_back({&b, &o, declaredIn(origin, prefabRoots_, c), &c});
        }
        for (const ExpandedEntry& child : desc.children)
            if (!build(child, &o, origin, error)) return false;
        if (origin.prefabRoot == &o) prefabRoots_.pop_back();
        return true;
    }

    bool bindFields(std::string& error) {
        for (const Pending& p : pending_) {
            const ClassInfo* info = p.component->classInfo();
            PathResolver resolver(scene_, p.object, p.origin);
            const std::string& file = *p.origin.file;
            for (const auto& [keyName, valuePtr] : p.desc->fields) {
                const std::string& key = *keyName;
                const json& value = *valuePtr;
                if (std::string_view(key) == "enabled"sv) {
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
    static Origin declaredIn(const Origin& object, const PrefabRoots& roots, const ExpandedComponent& component) {
        Origin o = object;
        if (!component.file) return o;
        o.file = component.file;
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

// What one expansion has found so far: each prefab it placed, read and checked once however
// often it is placed, and every file it read (so the result can be kept until one changes).
struct SceneLoader::Expansion {
    struct Prefab {
        std::shared_ptr<const json> parsed;
        const PrefabFile* facts = nullptr;
        const std::string* label = nullptr;  // "prefabs/machines/truck.json", owned by the result
    };
    ExpandedScene& out;
    std::unordered_map<std::string, Prefab> prefabs;  // by the name a placement gives
    std::vector<fs::path> sources;
    std::vector<std::string> expanding;  // the prefabs being expanded, outermost first

    const std::string* label(const std::string& text) {
        for (const std::string& known : out.files)
            if (known == text) return &known;
        return &out.files.emplace_back(text);
    }
};

bool SceneLoader::expandPrefabs(ExpandedEntry& entry, Expansion& x, std::string& error, int depth,
                                const std::string& file) const {
    for (ExpandedEntry& c : entry.children)
        if (!expandPrefabs(c, x, error, depth, file)) return false;
    if (!entry.prefab) return true;
    // Every error names the file this entry was written in (when the caller says which).
    const std::string where = (file.empty() ? "" : file + ": ") +
                              (entry.name && entry.name->is_string() ? entry.name->get<std::string>() : std::string("?"));
    if (depth >= kMaxPrefabDepth) {
        error = where + ": prefab: prefabs nest too deep (a prefab that includes itself?)";
        return false;
    }
    if (!entry.prefab->is_string()) {
        error = where + ": prefab: expected a prefab name";
        return false;
    }
    const std::string& name = entry.prefab->get_ref<const std::string&>();
    auto known = x.prefabs.find(name);
    if (known == x.prefabs.end()) {
        const fs::path rel = fs::path(name + ".json").lexically_normal();
        if (rel.is_absolute() || rel.empty() || *rel.begin() == "..") {
            error = where + ": prefab: \"" + name + "\" is not a name inside the prefab folder";
            return false;
        }
        const fs::path prefabFile = contentDir_ / "prefabs" / rel;
        bool opened = false;
        std::shared_ptr<const json> parsed = ParsedFiles::shared().json(prefabFile, opened);
        if (!opened) {
            error = where + ": prefab: no prefab \"" + name + "\"";
            return false;
        }
        x.sources.push_back(prefabFile);
        const std::string prefabLabel = "prefabs/" + rel.generic_string();
        if (!parsed || !parsed->is_object()) {
            error = prefabLabel + ": (file): (parse): " + (parsed ? "expected an object entry" : "not valid JSON");
            return false;
        }
        const PrefabFile& facts = prefabFacts(prefabFile, parsed);
        // The prefab's own faults name its own file; checked before anything walks it further.
        if (!facts.fault.empty()) {
            error = prefabLabel + ": " + facts.fault;
            return false;
        }
        x.out.documents.push_back(parsed);
        known = x.prefabs.emplace(name, Expansion::Prefab{std::move(parsed), &facts, x.label(prefabLabel)}).first;
    }
    const Expansion::Prefab& prefab = known->second;
    const PrefabFile& facts = *prefab.facts;
    const std::string& prefabLabel = *prefab.label;
    // A prefab that includes itself, directly or through others, would expand until the depth
    // limit with every copy multiplying: refuse it at once, naming the chain.
    for (const std::string& open : x.expanding)
        if (open == name) {
            std::string chain;
            for (const std::string& n : x.expanding) chain += n + " -> ";
            error = where + ": prefab: \"" + name + "\" includes itself (" + chain + name + ")";
            return false;
        }
    if (!facts.levelPath.empty()) {
        error = where + ": prefab: " + prefabLabel + ": " + facts.levelPathObject + ": \"" + facts.levelPath +
                "\" names the level by its place in the scene; write \"^/...\" for this level's root";
        return false;
    }
    // Params fill the prefab's own "$..." strings, before its nested prefabs expand (so it may
    // hand a param on: "params": {"crane": "$crane"}); the prefab is copied only then.
    const json* written = prefab.parsed.get();
    static const json kNoParams = json::object();
    const json& params = entry.params ? *entry.params : kNoParams;
    std::map<std::string, int> uses;
    if (facts.mentionsParams || !params.empty()) {
        json& filled = x.out.filled.emplace_back(*written);
        std::string badObject, badPath;
        if (!substituteParams(filled, params, "", uses, badObject, badPath)) {
            error = where + ": prefab: " + prefabLabel + ": " + (badObject.empty() ? "(root)" : badObject) + ": \"" +
                    badPath + "\" needs the param \"" + badPath.substr(1, badPath.find('/') - 1) +
                    "\", which the entry does not give (\"params\": {...})";
            return false;
        }
        written = &filled;
    }
    for (auto& [param, value] : params.items())
        if (uses[param] == 0) {
            error = where + ": params: " + prefabLabel + " uses no \"$" + param + "\"";
            return false;
        }
    ExpandedEntry base = entryOf(*written, &prefabLabel);
    x.expanding.push_back(name);
    const bool baseExpanded = expandPrefabs(base, x, error, depth + 1, prefabLabel);
    x.expanding.pop_back();
    if (!baseExpanded) return false;
    const json* overrides = entry.overrides;
    const std::string* entryFile = entry.file;  // the file that wrote the overrides
    const bool level = name.rfind(kLevelFolder, 0) == 0;
    mergeEntry(base, std::move(entry));
    if (overrides) {
        if (!overrides->is_object()) {
            error = where + ": override: expected an object of paths";
            return false;
        }
        for (auto& [path, partial] : overrides->items()) {
            ExpandedEntry* target = childByPath(base, path);
            if (!target) {
                error = where + ": override: the prefab has no object at \"" + path + "\"";
                return false;
            }
            ExpandedEntry expanded = entryOf(partial, entryFile);
            if (!expandPrefabs(expanded, x, error, depth + 1, file)) return false;
            mergeEntry(*target, std::move(expanded));
        }
    }
    base.prefabRoot = true;
    if (level) base.levelRoot = true;
    entry = std::move(base);
    return true;
}

const SceneLoader::PrefabFile& SceneLoader::prefabFacts(const fs::path& file,
                                                       const std::shared_ptr<const json>& parsed) const {
    PrefabFile& facts = prefabFiles_[file];
    if (facts.parsed == parsed) return facts;
    facts = PrefabFile{};
    facts.parsed = parsed;
    // One plain walk tells the nesting and what the strings hold; the walk that names objects
    // runs only for a file it found a fault in.
    StringsSeen seen;
    const bool tooDeep = deeperThan(*parsed, 0, kMaxJsonNesting, &seen);
    facts.fault = checkFile(*parsed, {parsed.get()}, !tooDeep);
    if (!facts.fault.empty()) return facts;  // nothing else may walk a file that fails its check
    facts.mentionsParams = seen.param;
    if (seen.levelPath) {
        FileStrings strings;
        scanStrings(*parsed, nullptr, strings);
        facts.levelPathObject = std::move(strings.levelPathObject);
        facts.levelPath = std::move(strings.levelPath);
    }
    return facts;
}

std::unique_ptr<Scene> SceneLoader::loadFile(Engine& engine, const std::string& sceneName, int buildIndex,
                                             const fs::path& file, std::string& error) const {
    const std::string label = file.filename().string();
    // The scene with its prefabs expanded is kept while none of those files changes.
    if (std::shared_ptr<const ExpandedScene> expanded = ParsedFiles::shared().derived(file))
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
    auto expanded = std::make_shared<ExpandedScene>();
    expanded->documents.push_back(doc);
    std::vector<fs::path> sources{file};
    if (!expandScene(*doc, *expanded, sources, label, error)) return nullptr;
    ParsedFiles::shared().keepDerived(file, expanded, sources);
    return buildScene(engine, sceneName, buildIndex, *expanded, label, error);
}


bool SceneLoader::expandScene(const json& doc, ExpandedScene& out, std::vector<fs::path>& sources,
                              const std::string& label, std::string& error) const {
    const json& objects = doc["objects"];
    Expansion x{out, {}, {}, {}};
    out.objects.reserve(objects.size());
    for (const json& entry : objects) out.objects.push_back(entryOf(entry, nullptr));
    for (ExpandedEntry& entry : out.objects)
        if (!expandPrefabs(entry, x, error, 0, label)) return false;
    sources.insert(sources.end(), x.sources.begin(), x.sources.end());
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
                                               const ExpandedScene& expanded, const std::string& label,
                                               std::string& error) const {
    auto scene = std::make_unique<Scene>(engine, sceneName, buildIndex);
    Builder builder(*scene);
    Origin origin;
    origin.file = &label;
    for (const ExpandedEntry& entry : expanded.objects)
        if (!builder.build(entry, nullptr, origin, error)) return nullptr;
    if (!builder.bindFields(error)) return nullptr;
    return scene;
}

std::unique_ptr<Scene> SceneLoader::loadJson(Engine& engine, const std::string& sceneName, int buildIndex,
                                             const json& doc, const std::string& label, std::string& error) const {
    if (!checkScene(doc, label, error)) return nullptr;
    ExpandedScene expanded;
    std::vector<fs::path> sources;
    if (!expandScene(doc, expanded, sources, label, error)) return nullptr;
    return buildScene(engine, sceneName, buildIndex, expanded, label, error);
}
