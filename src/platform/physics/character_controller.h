#pragma once
// The capsule mover: moves its node by a displacement, sliding along what it meets, stepping up
// onto ledges lower than stepOffset and refusing slopes steeper than slopeLimit. No gravity is
// applied and forces do not push it; it enters triggers like a kinematic body. It keeps a gap of
// skinWidth from what it stands on or leans against, so standing still stays grounded.

#include "platform/core/math_types.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"

namespace kestrel {

// The capsule is a Collider (others see it in casts and hooks); `center` offsets it from the node
// in world axes, and isTrigger does not apply to it.
class CharacterController final : public Collider {
public:
    float radius = 0.5f;      // [Limits: > 0]
    float height = 2;         // total, caps included [Limits: >= 2 * radius]
    float slopeLimit = 45;    // degrees; steeper faces act as walls
    float stepOffset = 0.3f;  // metres [Limits: 0 .. height]
    float skinWidth = 0.08f;  // [Limits: > 0]; about 10% of the radius works best
    float minMoveDistance = 0.001f;

    // Moves by `displacement` (metres this call, not a velocity) and returns what it touched.
    int move(Vector3 displacement);
    // Touching the ground during the last move.
    bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
    int collisionFlags() const { return flags_; }
    // The distance the last move covered over the delta time it happened in.
    Vector3 velocity() const { return velocity_; }

    static void describe(Describe<CharacterController>& d);

private:
    int flags_ = CollisionNone;
    Vector3 velocity_{0, 0, 0};
};

}  // namespace kestrel
