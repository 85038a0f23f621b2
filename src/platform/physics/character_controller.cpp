// The capsule mover: up (the rise and the step offset), sideways with sliding, then down (the
// fall and the step taken), each a sweep that stops skinWidth short of what it meets. Slopes
// gentler than the limit are climbed by stepping: up, across, and down onto them. A hit
// within that gap still counts as touching, which keeps a mover standing still grounded.

#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_world_impl.h"

namespace kestrel {

void CharacterController::describe(Describe<CharacterController>& d) {
    d.inherit<Collider>()
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("minMoveDistance", &CharacterController::minMoveDistance);
}

int CharacterController::move(Vector3 displacement) {
    Transform& node = transform();
    Vector3 start = node.position();
    if (!finite(displacement)) {
        engine().log().error("CharacterController on \"" + gameObject().name() +
                             "\": a move that is not finite; ignored");
        return flags_;
    }
    if (glm::length(displacement) < minMoveDistance) {
        velocity_ = {0, 0, 0};
        return flags_;
    }
    ColliderEntry* entry = entry_;
    if (!entry) {  // not in the world: nothing to meet
        node.setPosition(start + displacement);
        flags_ = CollisionNone;
        return flags_;
    }
    PhysicsWorldImpl& world = *entry->world;
    world.flush();
    world.refreshMover(*entry);

    const float skin = std::max(skinWidth, 1e-4f);
    const float walkableY = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f))) - 1e-4f;
    auto walkable = [&](const btVector3& normal) { return normal.y() >= walkableY; };
    btVector3 position;
    // Moves along `motion`, stopping the skin short of what it meets; returns the distance.
    auto advance = [&](btVector3 motion, MoverHit& hit) -> float {
        float length = motion.length();
        hit = {};
        if (length < 1e-7f) return 0;
        btVector3 direction = motion / length;
        hit = world.sweepMover(*entry, position, direction * (length + skin));
        float travel = hit.hit ? std::clamp(hit.distance - skin, 0.0f, length) : length;
        position += direction * travel;
        return travel;
    };

    Vector3 sideways(displacement.x, 0, displacement.z);
    float rise = std::max(displacement.y, 0.0f);
    float fall = std::max(-displacement.y, 0.0f);
    // One try of the three phases from the start; `steep` tells that the drop met a face too
    // steep to stand on.
    auto attempt = [&](float step, bool& steep) {
        position = toBullet(start + center);
        steep = false;
        int flags = CollisionNone;
        MoverHit hit;
        float raised = rise + step > 0 ? advance({0, rise + step, 0}, hit) : 0;
        if (hit.hit && rise > 0) flags |= CollisionAbove;
        float stepTaken = std::max(0.0f, raised - rise);

        btVector3 remaining = toBullet(sideways);
        for (int slide = 0; slide < 4 && remaining.length2() > 1e-12f; ++slide) {
            btVector3 direction = remaining.normalized();
            float travel = advance(remaining, hit);
            if (!hit.hit) break;
            btVector3 normal = hit.normal;
            if (normal.y() < -0.05f)
                flags |= CollisionAbove;
            else if (!walkable(normal))
                flags |= CollisionSides;
            // What it meets sideways stands upright for the slide: slopes and steps are
            // climbed by the step up and the drop onto them, never by sliding up a face.
            normal.setY(0);
            if (normal.length2() < 1e-8f) break;
            normal.normalize();
            btVector3 left = remaining - direction * travel;
            remaining = left - normal * left.dot(normal);
        }

        float drop = fall + stepTaken;
        if (drop <= 0) return flags;
        float travel = advance({0, -drop, 0}, hit);
        if (!hit.hit) return flags;
        if (walkable(hit.normal)) return flags | CollisionBelow;
        // On the edge of a step the normal leans, but just past the edge lies its floor.
        btVector3 outward = hit.point - position;
        outward.setY(0);
        float feet = start.y + center.y - 0.5f * std::max(height, 2 * radius);
        bool lowEnough = hit.point.y() <= feet + stepOffset + skin;
        if (lowEnough && outward.length2() > 1e-8f &&
            world.floorUnder(*entry, hit.point + outward.normalized() * 0.02f, walkableY))
            return flags | CollisionBelow;
        // A steep face below: slide down it with what is left of the drop.
        steep = true;
        flags |= CollisionSides;
        btVector3 left(0, -(drop - travel), 0);
        left -= hit.normal * left.dot(hit.normal);
        advance(left, hit);
        if (hit.hit && walkable(hit.normal)) flags |= CollisionBelow;
        return flags;
    };
    bool steep = false;
    bool stepping = (flags_ & CollisionBelow) && glm::length(sideways) > 1e-6f;
    int flags = attempt(stepping ? stepOffset : 0, steep);
    // A step that lands on no floor (the edge of a ledge too high, a steep face) is not taken.
    if (stepping && steep) flags = attempt(0, steep);

    Vector3 end = fromBullet(position) - center;
    node.setPosition(end);
    world.placeMover(*entry);
    float delta = engine().time().deltaTime();
    velocity_ = delta > 0 ? (end - start) / delta : Vector3(0, 0, 0);
    flags_ = flags;
    return flags;
}

}  // namespace kestrel
