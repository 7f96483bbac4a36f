// terrain.h — a level's land as a heightfield: hills, ridges, cuttings and river beds shaped
// around flat working ground. The same heights are the solid ground in Bullet and the
// mesh the window draws.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/content/field_codec.h"
#include "platform/core/behaviour.h"
#include "platform/physics/physics_types.h"

// One stroke of the land. Scene form:
//   {"kind": "ridge", "from": [-30, 40], "to": [30, 40], "radius": 12, "height": 8}
// kinds, applied in list order:
//   "hill"   a round rise (or, with a negative height, a hollow) at `from`, `radius` wide
//   "ridge"  a long rise along the segment from-to, `radius` to either side
//   "noise"  rolling ground everywhere: bumps `radius` metres across, ±`height`
//   "rim"    land rising by `height` towards the terrain's edges over `radius` metres
//   "flat"   ground held at `height` (0: the working level) within `radius` of the segment,
//            blending back into the land over `blend` metres: routes, yards, river beds
struct TerrainShape {
    std::string kind = "hill";
    glm::vec2 from{0.0f};  // x, z in the terrain's frame (its object's position is the middle)
    glm::vec2 to{0.0f};    // for "ridge" and "flat"; unset: the same as `from`
    float radius = 10.0f;  // metres
    float height = 0.0f;   // metres
    float blend = 6.0f;    // metres, "flat" only
    bool hasTo = false;
};

template <>
struct FieldCodec<TerrainShape> {
    static std::string read(const nlohmann::json& j, TerrainShape& v, const RefResolver& r);
};

// Heights are made when the component wakes; the solid ground joins the physics world while
// the component is enabled and active.
class Terrain : public Behaviour {
public:
    glm::vec2 size{400.0f, 400.0f};  // metres along x and z, centred on the object
    float cell = 2.0f;               // metres between samples
    std::vector<TerrainShape> shapes;
    // The solid ground sits this far below the drawn one, so that where the land is flat a
    // level's own ground collider alone carries the machines, exactly as without terrain.
    float solidDrop = 0.05f;
    // Colours the window blends by height and slope (sRGB).
    glm::vec4 grassColour{0.31f, 0.44f, 0.21f, 1.0f};
    glm::vec4 gravelColour{0.55f, 0.50f, 0.44f, 1.0f};
    glm::vec4 rockColour{0.50f, 0.47f, 0.43f, 1.0f};
    glm::vec4 sandColour{0.66f, 0.58f, 0.43f, 1.0f};

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Samples along x and z, and the heights row by row along x (metres, object frame).
    int samplesX() const { return nx_; }
    int samplesZ() const { return nz_; }
    const std::vector<float>& heights() const { return heights_; }
    // The corner sample's x and z in the object's frame.
    glm::vec2 origin() const {
        return -0.5f * glm::vec2(static_cast<float>(nx_ - 1), static_cast<float>(nz_ - 1)) * cell;
    }
    // Height at a point of the object's frame, bilinear between samples; 0 outside.
    float heightAt(glm::vec2 xz) const;
    // Changes whenever the heights are made again; never the same for two terrains.
    std::uint64_t version() const { return version_; }
    // Makes the heights from the shapes now (scene set-up does it on wake).
    void build();

private:
    std::vector<float> heights_;
    int nx_ = 0, nz_ = 0;
    std::uint64_t version_ = 0;
    physics::TerrainId solid_;
    class PhysicsSystem* system_ = nullptr;
};
