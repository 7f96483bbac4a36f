#include "level/marker_guide.h"

#include <algorithm>
#include <cmath>

#include "level/my_path_manager.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/media/edge_arrow.h"
#include "platform/media/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"

namespace {

constexpr float kGroundProbe = 60.0f;  // m: how far below a marker the ground is looked for
constexpr float kProbeRadius = 0.05f;
constexpr float kRingLift = 0.04f;  // m above the ground, clear of its surface

// Half the horizontal extent of a box of `size` about `centre` in the object's frame, and its
// middle, in world metres.
void footprint(const glm::mat4& world, glm::vec3 centre, glm::vec3 size, glm::vec2& half, float& height,
               glm::vec3& middle) {
    middle = glm::vec3(world * glm::vec4(centre, 1.0f));
    half = glm::vec2(0.0f);
    height = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 edge = glm::vec3(world[axis]) * size[axis];
        half += glm::vec2(std::abs(edge.x), std::abs(edge.z)) * 0.5f;
        height += std::abs(edge.y);
    }
}

}  // namespace

bool MarkerGuide::placementFor(const Object& marker, Placement& out) const {
    const glm::mat4 world = marker.transform().worldMatrix();
    glm::vec2 half(0.0f);
    float height = 0.0f;
    glm::vec3 middle(0.0f);
    const auto* renderer = marker.getComponent<MeshRenderer>();
    // The trigger is where the machine must stop; a marker without one shows its drawn shape.
    if (const auto* box = marker.getComponent<BoxCollider>())
        footprint(world, box->center, box->size, half, height, middle);
    else if (renderer) footprint(world, glm::vec3(0.0f), renderer->size, half, height, middle);
    else return false;
    out.radius = std::max(minRadius, std::max(half.x, half.y) + 0.3f);
    out.color = renderer ? glm::vec4(glm::vec3(renderer->color), 1.0f) : glm::vec4(1.0f, 0.85f, 0.2f, 1.0f);

    // The ground below: the first solid thing a thin ball dropped from the marker's middle
    // meets. Before the world's first step nothing is solid yet: the marker's own foot stands
    // in, and the placement is asked for again.
    const glm::vec3 down = middle - glm::vec3(0.0f, kGroundProbe, 0.0f);
    const float t = PhysicsSystem::of(engine()).world().sphereCast(middle, down, kProbeRadius);
    out.onGround = t < 1.0f;
    const float groundY = out.onGround ? middle.y - kGroundProbe * t - kProbeRadius : middle.y - height * 0.5f;
    out.ground = {middle.x, groundY, middle.z};
    out.aimHeight = std::max(0.0f, middle.y - groundY);
    return true;
}

void MarkerGuide::showParts(bool on) {
    if (on == shown_) return;
    shown_ = on;
    for (const Ref<Object>& part : {Ring, Beam, Aim})
        if (Object* p = part.get()) p->setActive(on);
}

void MarkerGuide::lateUpdate() {
    const MyPathManager* guide = MyPathManager::_instance.get();
    const Object* marker = guide ? guide->Target.get() : nullptr;
    if (!marker || !marker->activeInHierarchy()) {
        showParts(false);
        placedFor_ = nullptr;
        return;
    }
    const glm::vec3 at = marker->transform().position();
    if (marker == placedFor_ && at == placedAt_) return showParts(true);

    Placement p;
    if (!placementFor(*marker, p)) {
        showParts(false);
        return;
    }
    placedFor_ = p.onGround ? marker : nullptr;  // placed for good once it stands on real ground
    placedAt_ = at;
    transform().setPosition(p.ground);
    transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto tint = [](Object* part, float alpha, const glm::vec4& colour) {
        if (!part) return;
        auto paint = [&](Object& o) {
            if (auto* r = o.getComponent<MeshRenderer>()) r->setColor({glm::vec3(colour), alpha});
        };
        paint(*part);
        for (Object* c : part->children()) paint(*c);
    };
    if (Object* ring = Ring.get()) {
        ring->transform().localPosition = {0.0f, kRingLift, 0.0f};
        ring->transform().localScale = {p.radius, 1.0f, p.radius};
        tint(ring, 0.9f, p.color);
    }
    if (Object* beam = Beam.get()) {
        beam->transform().localPosition = {0.0f, beamHeight * 0.5f, 0.0f};
        beam->transform().localScale = {1.0f, beamHeight, 1.0f};
        tint(beam, 0.28f, p.color);
    }
    if (Object* aim = Aim.get()) {
        aim->transform().localPosition = {0.0f, p.aimHeight, 0.0f};
        if (auto* arrow = aim->getComponent<EdgeArrow>()) arrow->color = {glm::vec3(p.color), 0.95f};
    }
    showParts(true);
}

REGISTER_COMPONENT(MarkerGuide) { FIELDS(Ring, Beam, Aim, beamHeight, minRadius); }
