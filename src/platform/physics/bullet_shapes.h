// bullet_shapes.h — builds the Bullet shape for a Shape description.
#pragma once
#include <memory>

#include <btBulletCollisionCommon.h>

#include "platform/physics/physics_types.h"

namespace physics {

// Smallest size Bullet is given, metres; thinner boxes (a flat plane) are raised to this.
inline constexpr float kMinShapeSize = 0.001f;

std::unique_ptr<btCollisionShape> makeBulletShape(const Shape& shape);

}  // namespace physics
