#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_PHYSICS
#error "bullet_math.h is private to its module: include platform/physics/physics_world.h instead"
#endif
// Conversions between the engine's math types and Bullet's, for the physics module's own files.

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/math_types.h"

namespace kestrel {

inline btVector3 toBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 fromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion fromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
// A hit normal Bullet gives in the hit object's frame unless it says it is in world space.
inline btVector3 worldNormal(const btVector3& normal, const btCollisionObject* object,
                             bool inWorld) {
    return inWorld ? normal : object->getWorldTransform().getBasis() * normal;
}
inline bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool finite(Quaternion q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace kestrel
