// material.h — a named look (material name and colour) that task steps give a MeshRenderer.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/content/field_codec.h"
#include "platform/media/mesh_renderer.h"

// Scene form: {"name": "drilled_rock", "color": [0.3, 0.25, 0.2]}.
struct Material {
    std::string name;
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
};

// Swaps the renderer's material: its name and colour.
inline void applyMaterial(MeshRenderer& r, const Material& m) {
    r.material = m.name;
    r.setColor(m.color);
}

template <>
struct FieldCodec<Material> {
    static std::string read(const nlohmann::json& j, Material& v, const RefResolver& r) {
        if (!j.is_object()) return "expected a material {\"name\", \"color\"}";
        Material out;
        for (std::string e : {readMember(j, "name", out.name, r), readMember(j, "color", out.color, r)})
            if (!e.empty()) return e;
        v = std::move(out);
        return {};
    }
};
