#include "scene_view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/media/mesh_renderer.h"
#include "platform/media/particle_effect.h"
#include "platform/physics/terrain.h"

namespace tw::render {
namespace {

constexpr int kMaxBillboardsPerEffect = 256;  // a mistyped count never floods the frame

// Billboards of a playing effect at its current progress: each flies out along its own fixed
// direction, grows and fades. Derived from the effect's state only, so it pauses with game time.
void addBillboards(const ParticleEffect& fx, glm::vec3 centre, std::vector<BillboardParticle>& out) {
    const float t = fx.progress();
    const int count = std::clamp(fx.count, 0, kMaxBillboardsPerEffect);
    for (int i = 0; i < count; ++i) {
        // A golden-angle spiral over the upper hemisphere: even, and the same every frame.
        const float k = (static_cast<float>(i) + 0.5f) / static_cast<float>(std::max(count, 1));
        const float yaw = static_cast<float>(i) * 2.39996323f;
        const float up = 0.15f + 0.85f * k;
        const float flat = std::sqrt(std::max(0.0f, 1.0f - up * up));
        glm::vec3 dir{flat * std::cos(yaw), up, flat * std::sin(yaw)};
        const float reach = 0.35f + 0.65f * std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
        BillboardParticle p;
        p.position = centre + dir * (fx.spread * reach * t);
        p.size = fx.size * (0.6f + 0.8f * t);
        p.colour = fx.color;
        p.colour.a *= (1.0f - t) * (1.0f - t) * 0.9f + 0.1f * (1.0f - t);
        if (p.colour.a > 0.003f) out.push_back(p);
    }
}

glm::vec3 rgb(const glm::vec4& c) { return {c.r, c.g, c.b}; }

void addTerrain(const Terrain& t, SceneSnapshot& out) {
    if (t.samplesX() < 2 || t.samplesZ() < 2) return;
    SceneSnapshot::CachedTerrain& cached = out.terrainMeshes[&t];
    if (cached.version != t.version()) {
        HeightfieldView view;
        view.nx = t.samplesX();
        view.nz = t.samplesZ();
        view.cell = t.cell;
        view.origin = t.origin();
        view.heights = t.heights();
        TerrainPalette palette{rgb(t.grassColour), rgb(t.gravelColour), rgb(t.rockColour), rgb(t.sandColour)};
        cached.mesh = buildTerrainMesh(view, palette);
        cached.version = t.version();
    }
    // Placed by position only, as its solid ground is.
    out.terrains.push_back({&cached.mesh, &t, t.version(), glm::translate(glm::mat4(1.0f), t.transform().position())});
}

}  // namespace

glm::mat4 viewFromPose(glm::vec3 position, glm::quat rotation) {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(world);
}

void collectScene(Scene* scene, float aspect, SceneSnapshot& out) {
    out.items.clear();
    out.particles.clear();
    out.terrains.clear();
    out.hasCamera = false;
    const Camera* best = nullptr;
    if (scene) scene->forEachObject([&](Object& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
                DrawItem item;
                if (!primitiveKindFromName(mr->mesh, item.kind)) item.kind = PrimitiveKind::Box;
                item.world = o.transform().worldMatrix() * glm::scale(glm::mat4(1.0f), mr->size / primitiveExtent(item.kind));
                item.colour = mr->color;
                item.surface = surfaceFromName(mr->surface);
                item.transparent = mr->color.a < 0.999f;
                if (mr->color.a > 0.0f) out.items.push_back(item);
            } else if (auto* fx = dynamic_cast<const ParticleEffect*>(c.get())) {
                if (fx->isPlaying()) addBillboards(*fx, o.transform().position(), out.particles);
            } else if (auto* t = dynamic_cast<const Terrain*>(c.get())) {
                addTerrain(*t, out);
            } else if (auto* cam = dynamic_cast<const Camera*>(c.get())) {
                if (!best || cam->depth >= best->depth) best = cam;
            }
        }
    });

    if (best) {
        const Transform& t = best->transform();
        out.camera.view = viewFromPose(t.position(), t.rotation());
        float nearClip = std::max(best->nearClip, 0.01f);
        float farClip = std::max(best->farClip, nearClip * 2.0f);
        out.camera.projection = glm::perspective(glm::radians(std::clamp(best->fieldOfView, 1.0f, 179.0f)),
                                                 std::max(aspect, 0.01f), nearClip, farClip);
        out.hasCamera = true;
    } else {
        // Scenes without a camera (splash, menu) show the sky and ground behind their panels.
        out.camera.view = viewFromPose({0, 6, -20}, glm::quat(glm::radians(glm::vec3{12, 0, 0})));
        out.camera.projection = glm::perspective(glm::radians(60.0f), std::max(aspect, 0.01f), 0.3f, 2000.0f);
    }
}

}  // namespace tw::render
