// body_motion.h — how the drive layer moves a machine or a walker: through its rigid body when
// it has one, else through its transform; a kinematic (frozen) body is never pushed.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Object;
class RigidBody;

namespace drive {

// Yaw in degrees of a forward direction (0 looks along +z, 90 along +x).
float yawOf(const glm::vec3& forward);
glm::vec3 forwardOfYaw(float yawDegrees);

// A heading and what follows from it: the forward direction (forwardOfYaw) and the upright
// turn that faces it.
struct Heading {
    float yaw = 0.0f;  // degrees
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::quat upright{1.0f, 0.0f, 0.0f, 0.0f};
    static Heading of(float yawDegrees);
};

// True when the object carries a rigid body that a task step has made kinematic.
bool bodyFrozen(const Object& o);
// The same for the object's body (its first RigidBody) found beforehand: null for none.
bool bodyFrozen(const RigidBody* body);

// Drives a dynamic body: horizontal velocity (m/s; the vertical part is left to gravity)
// and an upright pose turned to `yawDegrees`. Without a body the transform is moved by
// velocity × dt. Does nothing to a frozen body.
void driveBody(Object& o, const glm::vec3& horizontalVelocity, float yawDegrees, float dt);
// The same with the object's body found beforehand (null for none), its world rotation now and
// the heading worked out (Heading::of the yaw).
void driveBody(Object& o, RigidBody* body, const glm::quat& rotation, const glm::vec3& horizontalVelocity,
               const Heading& heading, float dt);

// Moves a walker that is carried by its transform (a kinematic or missing body follows it).
void walkTransform(Object& o, const glm::vec3& horizontalVelocity, float yawDegrees, float dt);

}  // namespace drive
