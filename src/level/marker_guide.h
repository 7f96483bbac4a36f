// marker_guide.h — keeps the next marker findable: a ring on the ground under the checkpoint
// guide's current marker, a beam of light rising from it, and a point the window's edge arrow
// aims at when the marker is behind the machine or off screen.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// On the guide's own object; its parts are children. Each frame it follows the checkpoint
// guide's current marker (`MyPathManager::_instance->Target`): the object stands on the
// ground below the marker, `Ring` is scaled to go round the marker's footprint and `Aim`
// (which carries the window's EdgeArrow) sits at the marker's middle. With no marker shown
// (a level without markers, a marker hidden by its task) the parts are hidden. Nothing here
// has a collider: what the player can do is unchanged.
class MarkerGuide : public Behaviour {
public:
    Ref<Object> Ring;          // unit radius, on the ground
    Ref<Object> Beam;          // unit height, standing on the ground
    Ref<Object> Aim;           // the point the edge arrow aims at
    float beamHeight = 14.0f;  // m
    float minRadius = 1.0f;    // m: the smallest ring (a thin pole marker still gets a readable one)

    void lateUpdate() override;

    // Where the guide stands for a marker: ground point below it, ring radius, the marker's
    // middle above that ground. False for a marker with nothing to show (no renderer or collider).
    struct Placement {
        glm::vec3 ground{0.0f};
        float radius = 1.0f;
        float aimHeight = 0.0f;
        glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};
        bool onGround = false;  // the ground was found (false before the world's first step)
    };
    bool placementFor(const Object& marker, Placement& out) const;

private:
    void showParts(bool on);
    const Object* placedFor_ = nullptr;  // the marker the parts were last placed for
    glm::vec3 placedAt_{0.0f};           // and where it stood then
    bool shown_ = true;
};
