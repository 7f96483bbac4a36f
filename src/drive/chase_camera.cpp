#include "drive/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "drive/drive_input.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/same_bits.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_input.h"

REGISTER_COMPONENT(ChaseCamera) { FIELDS(followRate, pivotHeight, radius, lookRate, returnRate, outRate, stickRate); }

namespace {

float wrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

// The heading of q's forward axis in degrees; false when it points straight up or down.
bool headingOf(const glm::quat& q, float& heading) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    if (f.x * f.x + f.z * f.z < 1e-6f) return false;
    heading = glm::degrees(std::atan2(f.x, f.z));
    return true;
}

glm::quat aboutUp(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// The share of the way to close in `dt` at `rate` per second, whatever the frame rate.
float ease(float rate, float dt) { return 1.0f - std::exp(-std::max(rate, 0.0f) * dt); }

}  // namespace

void ChaseCamera::awake() {
    restOffset_ = transform().localPosition;
    restRotation_ = transform().localRotation;
}

void ChaseCamera::start() {
    // The walking sticks belong to the scene's drive input (found once, not every frame).
    if (const DriveInput* input = DriveInput::find(scene())) stick_ = input->Right_Joy;
}

void ChaseCamera::lateUpdate() {
    Transform* parent = transform().parent();
    if (!parent) return;
    const float dt = engine().time().deltaTime;
    UiInput& ui = engine().ui();
    const Joystick* stick = stick_.get();
    const bool stickHeld = stick && stick->isActiveAndEnabled() && stick->pressed();
    physics::PhysicsWorld& physics = PhysicsSystem::of(engine()).world();
    // Everything this frame's pose is worked out from. At rest (the machine still, nothing
    // dragged, the view settled) it is the same bit for bit frame after frame, and so is the
    // pose: the last one is used again.
    // The parent's world pose, checked once for the whole frame's work.
    const Transform::WorldCache* above = transform().above();
    Inputs in;
    in.parent = parent;
    in.parentStamp = Transform::stampOf(above);
    in.fixedGeneration = physics.fixedGeneration();
    in.dt = dt;
    in.drag = ui.freeDrag();
    in.dragging = ui.freeDragging() ? 1.0f : 0.0f;
    in.stickHeld = stickHeld ? 1.0f : 0.0f;
    in.stickY = stickHeld ? stick->axis().y : 0.0f;
    in.yaw = yaw_;
    in.lookYaw = lookYaw_;
    in.lookPitch = lookPitch_;
    in.reach = reach_;
    in.snap = snap_ ? 1.0f : 0.0f;
    in.rates = {followRate, pivotHeight, radius, lookRate, returnRate, outRate, stickRate};
    in.restOffset = restOffset_;
    in.restRotation = restRotation_;
    if (last_.known && sameBits(in, last_.in)) {
        yaw_ = last_.yaw;
        lookYaw_ = last_.lookYaw;
        lookPitch_ = last_.lookPitch;
        reach_ = last_.reach;
        snap_ = false;
        transform().localPosition = last_.position;
        transform().localRotation = last_.rotation;
        return;
    }

    const glm::mat4& world = above->world;
    const glm::vec3 origin = parent->positionFrom(Transform::aboveOf(above));
    const glm::quat parentRotation = above->worldRotation;
    // The heading and the laid-out pose's turn seen from it: a machine driving straight keeps
    // its turn bit for bit, and so these.
    const auto turnFrom = [&] {
        Turned t;
        t.fellBack = !headingOf(parentRotation, t.heading);
        if (t.fellBack) t.heading = yaw_;  // no heading to follow: the view keeps its own
        t.unturn = glm::inverse(aboutUp(t.heading));
        t.facing = t.unturn * parentRotation * restRotation_;
        return t;
    };
    const std::array<float, 8> turnKey{parentRotation.w, parentRotation.x, parentRotation.y, parentRotation.z,
                                       restRotation_.w,  restRotation_.x,  restRotation_.y,  restRotation_.z};
    Turned turned = turned_.get(turnKey, turnFrom);
    if (turned.fellBack) turned = turnFrom();  // worked out from the view's yaw as it is now
    const float heading = turned.heading;

    // The laid-out pose, seen from the parent's heading alone.
    const glm::quat unturn = turned.unturn;
    const glm::vec3 up(0, pivotHeight, 0);
    const glm::vec3 offset = unturn * (glm::vec3(world * glm::vec4(restOffset_, 1.0f)) - origin) - up;
    const glm::quat facing = turned.facing;
    // The shares of the way closed this frame: following the heading, easing the look-around
    // back (what is kept of it) and going back out.
    const glm::vec3 shares = shares_.get({dt, followRate, returnRate, outRate}, [&] {
        return glm::vec3(ease(followRate, dt), 1.0f - ease(returnRate, dt), ease(outRate, dt));
    });

    if (snap_) {
        yaw_ = heading;
        lookYaw_ = lookPitch_ = 0.0f;
        reach_ = 1.0f;
    } else {
        const float yaw = yaw_;
        yaw_ = followed_.get({yaw, heading, shares.x},
                             [&] { return wrapDegrees(yaw + wrapDegrees(heading - yaw) * shares.x); });
    }
    const glm::vec2 drag = in.drag;
    const float look = lookYaw_ + drag.x * lookRate;
    lookYaw_ = lookWrapped_.get({look}, [&] { return wrapDegrees(look); });
    const float tilt = stickHeld ? -in.stickY * stickRate * dt : 0.0f;  // stick up: look up
    lookPitch_ = std::clamp(lookPitch_ + drag.y * lookRate + tilt, -25.0f, 35.0f);
    if (!ui.freeDragging() && !stickHeld) {
        const float back = shares.y;
        lookYaw_ *= back;
        lookPitch_ *= back;
    }

    const float viewYaw = yaw_ + lookYaw_, viewPitch = lookPitch_;
    const glm::quat turn = viewTurn_.get({viewYaw, viewPitch}, [&] {
        return aboutUp(viewYaw) * glm::angleAxis(glm::radians(viewPitch), glm::vec3(1, 0, 0));
    });
    const glm::vec3 pivot = origin + up;
    const glm::vec3 eye = pivot + turn * offset;

    const float clear = physics.sphereCast(pivot, eye, radius);
    if (snap_ || clear < reach_) reach_ = clear;
    else reach_ += (clear - reach_) * shares.z;
    snap_ = false;

    // The local turn under the parent, kept while both world turns hold; the place is worked out.
    const glm::vec3 position = pivot + (eye - pivot) * reach_;
    const glm::quat rotation = turn * facing;
    const std::array<float, 8> localKey{parentRotation.w, parentRotation.x, parentRotation.y, parentRotation.z,
                                        rotation.w,       rotation.x,       rotation.y,       rotation.z};
    if (localTurn_.known && sameBits(localKey, localTurn_.in)) {
        transform().setPositionFrom(above, position);
        transform().localRotation = localTurn_.out;
    } else {
        transform().setWorldPoseFrom(above, position, rotation);
        localTurn_ = {localKey, transform().localRotation, true};
    }
    last_ = {true, in, yaw_, lookYaw_, lookPitch_, reach_, transform().localPosition, transform().localRotation};
}
