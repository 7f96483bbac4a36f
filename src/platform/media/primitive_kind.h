// primitive_kind.h — the primitive meshes scenes are built from, by name: what the window draws
// and what mesh colliders wrap. Header-only, so the window's drawing library shares it as is.
#pragma once
#include <cctype>
#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

// Cone: apex up; Rock: a lumpy boulder; Bevel: a box with rounded-off edges (machine panels).
enum class PrimitiveKind : std::uint8_t { Box, Cylinder, Sphere, Capsule, Plane, Wedge, Cone, Rock, Bevel };
inline constexpr int kPrimitiveKindCount = 9;

// "box", "cube", "cylinder", "sphere", "capsule", "plane", "quad", "wedge", "cone", "rock",
// "bevel" (any case); false
// and `out` untouched for any other name. Compares without a lowered copy: the renderer and
// the physics ask for every mesh in every frame.
inline bool primitiveKindFromName(std::string_view name, PrimitiveKind& out) {
    struct Entry {
        std::string_view name;
        PrimitiveKind kind;
    };
    static constexpr Entry kNames[] = {
        {"box", PrimitiveKind::Box},       {"cube", PrimitiveKind::Box},        {"cylinder", PrimitiveKind::Cylinder},
        {"sphere", PrimitiveKind::Sphere}, {"capsule", PrimitiveKind::Capsule}, {"plane", PrimitiveKind::Plane},
        {"quad", PrimitiveKind::Plane},    {"wedge", PrimitiveKind::Wedge},     {"cone", PrimitiveKind::Cone},
        {"rock", PrimitiveKind::Rock},     {"bevel", PrimitiveKind::Bevel},
    };
    for (const Entry& e : kNames) {
        if (e.name.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < name.size(); ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) == e.name[i];
        if (same) {
            out = e.kind;
            return true;
        }
    }
    return false;
}

// The extent of the unit primitive (a plane counts as 1 thick): a mesh asked for at `size`
// metres is the unit mesh scaled by size / primitiveExtent(kind). The capsule is 1 across and
// 2 tall, the body-like proportion; every other primitive is 1 across.
inline glm::vec3 primitiveExtent(PrimitiveKind kind) {
    return kind == PrimitiveKind::Capsule ? glm::vec3{1, 2, 1} : glm::vec3{1};
}
