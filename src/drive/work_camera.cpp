#include "drive/work_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "drive/body_motion.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/media/camera.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"

REGISTER_COMPONENT(WorkCamera) {
    FIELDS(Tool, Work, viewFrom, margin, minDistance, followRate, radius, reach, stillSpeed, stillFor);
}

namespace {

float ease(float rate, float dt) { return 1.0f - std::exp(-std::max(rate, 0.0f) * dt); }

// The middle of o's active children (o itself when it has none); o is active in the hierarchy,
// so a child is when it is active itself, and all of them hang under o's world pose, checked once.
glm::vec3 middleOf(const Object& o) {
    glm::vec3 sum(0.0f);
    int n = 0;
    const Transform::WorldCache* under = nullptr;
    for (const Object* c : o.children())
        if (c->activeSelf()) {
            if (!under) under = c->transform().above();
            sum += c->transform().positionFrom(under);
            ++n;
        }
    return n > 0 ? sum / static_cast<float>(n) : o.transform().position();
}

float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

bool WorkCamera::workPoint(glm::vec3 tool, glm::vec3& out) const {
    bool found = false;
    float best = 0.0f;
    for (const Ref<Object>& w : Work) {
        const Object* o = w.get();
        if (!o || !o->activeInHierarchy()) continue;
        const glm::vec3 at = middleOf(*o);
        const float d = flatDistance(at, tool);
        if (!found || d < best) {
            found = true;
            best = d;
            out = at;
        }
    }
    return found;
}

void WorkCamera::switchOn(bool on) {
    if (on == framing_) return;
    framing_ = on;
    if (on) snap_ = true;
}

Camera* WorkCamera::camera() {
    // Components are only ever added behind the others, and one taken away ends its Ref: while
    // the one found stays, it is still the first Camera on the object.
    if (Camera* kept = camera_.get()) return kept;
    Camera* found = object().getComponent<Camera>();
    if (found) camera_ = found;
    return found;
}

void WorkCamera::lateUpdate() {
    Transform* machine = transform().parent();
    const Object* tool = Tool.get();
    if (!machine || !tool) return;
    const float dt = engine().time().deltaTime;
    const glm::vec3 toolAt = tool->transform().position();
    glm::vec3 workAt(0.0f);
    const bool hasWork = workPoint(toolAt, workAt);

    // The machine's world state, checked once for the frame's work (nothing here moves it).
    const Transform::WorldCache* above = transform().above();
    if (reach <= 0.0f) {
        framing_ = hasWork;
    } else {
        // The machine's speed from its own travel (frozen bodies and walkers alike).
        const glm::vec3 at = machine->positionFrom(Transform::aboveOf(above));
        const float speed = seenMachine_ && dt > 0.0f ? flatDistance(at, lastMachine_) / dt : 0.0f;
        if (dt > 0.0f || !seenMachine_) {
            lastMachine_ = at;
            seenMachine_ = true;
        }
        const float toWork = hasWork ? flatDistance(toolAt, workAt) : 1e9f;
        if (dt > 0.0f) stillTime_ = speed < stillSpeed ? stillTime_ + dt : 0.0f;
        if (!framing_ && toWork <= reach && stillTime_ >= stillFor) switchOn(true);
        else if (framing_ && (toWork > reach + 1.5f || speed > stillSpeed * 3.0f)) switchOn(false);
        // Its own camera shows only while it frames; the machine's chase camera shows otherwise.
        if (Camera* cam = camera(); cam && cam->enabled() != framing_) cam->setEnabled(framing_);
    }
    if (!framing_) return;

    // Far enough back that the tool, the work and the margin fit the view's height.
    float fov = 60.0f;
    if (const Camera* cam = camera()) fov = std::clamp(cam->fieldOfView, 10.0f, 120.0f);
    const glm::vec3 middle = (toolAt + workAt) * 0.5f;
    const float spread = glm::distance(toolAt, workAt) * 0.5f + margin;
    const float tanHalf = reachBack_.get({fov}, [&] { return std::tan(glm::radians(fov) * 0.5f); });
    const float distance = std::max(minDistance, spread / tanHalf);
    const glm::vec3 forward = above->worldRotation * glm::vec3(0, 0, 1);  // machine->forward()
    const glm::quat turn = turn_.get({forward.x, forward.y, forward.z}, [&] {
        return glm::angleAxis(glm::radians(drive::yawOf(forward)), glm::vec3(0, 1, 0));
    });
    const glm::vec3 from = from_.get({viewFrom.x, viewFrom.y, viewFrom.z}, [&] {
        return glm::length(viewFrom) > 1e-4f ? glm::normalize(viewFrom) : glm::vec3(0, 0.6f, -0.8f);
    });
    const glm::vec3 wantEye = middle + turn * from * distance;

    if (snap_) {
        eye_ = wantEye;
        look_ = middle;
    } else {
        const float k = share_.get({dt, followRate}, [&] { return ease(followRate, dt); });
        eye_ += (wantEye - eye_) * k;
        look_ += (middle - look_) * k;
    }
    snap_ = false;
    // In as far as rock or a wall between the work and the eye demands.
    const float clear = std::max(0.1f, PhysicsSystem::of(engine()).world().sphereCast(look_, eye_, radius));
    transform().setPositionFrom(above, look_ + (eye_ - look_) * clear);
    transform().lookAtFrom(above, look_);
}
