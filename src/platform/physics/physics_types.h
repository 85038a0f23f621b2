#pragma once
// Values the physics module hands to game code: hits of casts, contacts, force modes, layer masks.
// None of them holds a library type; pointers in them are valid for the call that gave them
// (a hook, or until the next physics step for a cast's hit).

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/math_types.h"

namespace kestrel {

class Collider;
class Rigidbody;
class Transform;

// Layer masks are 32-bit sets of layers 0..31: `1u << layer`, `~(1u << layer)` to exclude one.
constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr int kIgnoreRaycastLayer = 2;
// What casts look at unless told otherwise: every layer but "ignore raycast".
constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Whether a query sees trigger colliders: the world's setting, or an override per query.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

// How a force added to a body turns into a change of velocity in the next step (dt = the fixed
// step, m = the mass): Force F·dt/m, Acceleration a·dt, Impulse I/m, VelocityChange v.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half the size along each axis
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

struct RaycastHit {
    Vector3 point{0, 0, 0};   // world space
    Vector3 normal{0, 0, 0};  // of the surface hit, facing the cast
    float distance = 0;       // from the origin (of the sphere's centre for a sphere cast)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // none when the collider belongs to no body
    Transform* transform = nullptr;  // the node of the body if there is one, else the collider's
};

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // pointing from the other collider toward the receiver
    float separation = 0;     // negative while the two interpenetrate
};

// One contact as the receiving object sees it: everything here describes the other side.
struct Contact {
    Collider* collider = nullptr;       // the other collider
    Rigidbody* rigidbody = nullptr;     // the other's body, or none
    Transform* transform = nullptr;     // the other's node (its body's when it has one)
    Collider* thisCollider = nullptr;   // the receiver's own collider in this contact
    std::vector<ContactPoint> points;   // at least one for enter and stay, none for exit
    Vector3 normal{0, 0, 0};            // the first point's normal
    Vector3 relativeVelocity{0, 0, 0};  // receiver's velocity minus the other's, before the step
};

// What a capsule mover touched during one move, as a bit set.
enum CollisionFlags : int {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

}  // namespace kestrel
