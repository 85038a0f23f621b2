// Casts and overlap tests: the broadphase finds the candidates, our exact shape tests
// (shape_casts.cpp) decide the hits, and these callbacks apply our layer mask and the trigger
// option and remember which part of a compound body was hit.

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_casts.h"

namespace kestrel {

namespace {

// Casts longer than this are cut here, where the broadphase's float boxes still hold them.
constexpr float kLongestCast = 10000;

// Shared by casts and overlaps: it is asked about a broadphase candidate before the exact shape
// test, so a filtered collider can neither be reported nor shorten a cast.
struct QueryFilter {
    uint32_t mask;
    bool triggers;

    bool accepts(const btBroadphaseProxy& proxy) const {
        // The group is the single bit `1u << layer` set by updateLayer(). Layer 2 gives 4, and the
        // default mask has that bit clear, so 4 & mask is 0 and the object is skipped.
        if (!(uint32_t(proxy.m_collisionFilterGroup) & mask)) return false;
        auto* participant =
            participantOf(static_cast<const btCollisionObject*>(proxy.m_clientObject));
        // Objects without a participant are refused here, which is why describeHit() and
        // overlapSphere() may dereference participantOf() unchecked.
        return participant && (triggers || !participant->trigger);
    }
};

struct Found {
    const btCollisionObject* object = nullptr;
    ShapeHit hit;
};

// The nearest hit of a cast, or (`all`) every collider it meets.
struct QueryCast : WorldCast {
    QueryCast(const ShapeCast& cast, QueryFilter filter, bool all)
        : WorldCast(cast), filter(filter), all(all) {}
    bool wants(const btBroadphaseProxy& proxy) const override { return filter.accepts(proxy); }
    // With `all` the cast keeps its full length, so hits pile up in the order they are met, not by
    // distance.
    void found(const btCollisionObject& object, const ShapeHit& hit) override {
        if (all) {
            hits.push_back({&object, hit});
        } else if (!closest.object || hit.distance < closest.hit.distance) {
            // The strict comparison lets the first of two equally distant hits stay.
            closest = {&object, hit};
            cast.length = hit.distance;  // nothing farther can win now
        }
    }
    QueryFilter filter;
    bool all;
    Found closest;
    std::vector<Found> hits;
};

// Checks the input and fills `cast`; on false `cast` is left untouched.
bool makeCast(Vector3 origin, Vector3 direction, float maxDistance, float radius, ShapeCast& cast) {
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0))
        return false;
    float size = glm::length(direction);
    // Written as a negation so that a NaN length fails as well; a near-zero direction has nothing
    // to normalise.
    if (!(size > 1e-12f)) return false;
    cast.from = toBullet(origin);
    // Unit length makes distances world units: a direction of (0, 0, 5) with maxDistance 3 reaches
    // 3 units, not 15.
    cast.direction = toBullet(direction / size);
    // An infinite maxDistance is accepted and becomes 10000.
    cast.length = std::min(maxDistance, kLongestCast);
    cast.radius = radius;
    return true;
}

}  // namespace

// ---- casts --------------------------------------------------------------------------------

static RaycastHit describeHit(PhysicsWorldImpl& impl, const Found& found) {
    RaycastHit hit;
    Participant& participant = *participantOf(found.object);
    hit.point = fromBullet(found.hit.point);
    hit.normal = fromBullet(found.hit.normal);
    hit.distance = float(found.hit.distance);
    // For a compound body the part index picks the solid that was hit; otherwise the body's first
    // solid stands for it. A body without solids gives null, which the transform below allows for.
    hit.collider = impl.representative(participant, found.hit.part);
    hit.rigidbody = participant.body ? participant.body->rigidbody : nullptr;
    hit.transform = hit.rigidbody  ? &hit.rigidbody->transform()
                    : hit.collider ? &hit.collider->transform()
                                   : nullptr;
    return hit;
}

static QueryFilter filterOf(const PhysicsWorldImpl& impl, uint32_t mask, QueryTriggers triggers) {
    // UseGlobal reads the world's setting at the time of the query; Ignore falls through to false.
    bool hitTriggers = triggers == QueryTriggers::UseGlobal ? impl.queriesHitTriggers
                                                            : triggers == QueryTriggers::Collide;
    return {mask, hitTriggers};
}

// `hit` is written only when the result is true.
bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers) {
    ShapeCast cast;
    if (!makeCast(origin, direction, maxDistance, 0, cast)) return false;
    impl_->flush();
    QueryCast query(cast, filterOf(*impl_, layerMask, triggers), false);
    query.run(impl_->world);
    // Query-only bodies live in this second world. The length shortened by the first run carries
    // over: after a hit at 4, one at 6 here cannot replace it.
    query.run(impl_->queryWorld);
    if (!query.closest.object) return false;
    hit = describeHit(*impl_, query.closest);
    return true;
}

// Returns hits from the main world first, then those of the query world, unsorted; a caller
// needing the nearest first must sort by distance.
std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    ShapeCast cast;
    if (!makeCast(origin, direction, maxDistance, 0, cast)) return hits;
    impl_->flush();
    QueryCast query(cast, filterOf(*impl_, layerMask, triggers), true);
    query.run(impl_->world);
    query.run(impl_->queryWorld);
    for (const Found& found : query.hits)
        hits.push_back(describeHit(*impl_, found));
    return hits;
}

bool PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    ShapeCast cast;
    // The radius is tested before makeCast(), which stores it unchecked; zero, negative, NaN and
    // infinite radii all give no hit.
    if (!(radius > 0) || !std::isfinite(radius) ||
        !makeCast(origin, direction, maxDistance, radius, cast))
        return false;
    impl_->flush();
    QueryCast query(cast, filterOf(*impl_, layerMask, triggers), false);
    query.run(impl_->world);
    query.run(impl_->queryWorld);
    if (!query.closest.object) return false;
    hit = describeHit(*impl_, query.closest);
    return true;
}

// ---- overlaps -----------------------------------------------------------------------------

namespace {

// Collects object and part pairs across both worlds; turning them into colliders waits until the
// tree walks are over.
struct OverlapQuery : btBroadphaseAabbCallback {
    OverlapQuery(QueryFilter filter, btVector3 centre, double radius)
        : filter(filter), centre(centre), radius(radius) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (!filter.accepts(*proxy)) return true;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // One buffer serves every candidate, so it is emptied to keep one object's parts from
        // being paired with the next.
        parts.clear();
        partsNear(*object->getCollisionShape(), object->getWorldTransform(), centre, radius, parts);
        // Each near part gets its own entry, so a compound body with two solids in reach yields
        // both colliders.
        for (int part : parts)
            found.push_back({object, part});
        return true;
    }
    QueryFilter filter;
    btVector3 centre;
    double radius;
    std::vector<int> parts;
    std::vector<std::pair<const btCollisionObject*, int>> found;
};

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> colliders;
    if (!finite(center) || !(radius > 0) || !std::isfinite(radius)) return colliders;
    impl_->flush();
    // The box around the sphere only preselects: with radius 1 its corners lie about 1.73 from the
    // centre, so partsNear() still has to decide.
    btVector3 reach(radius, radius, radius);
    OverlapQuery query(filterOf(*impl_, layerMask, triggers), toBullet(center), radius);
    for (btCollisionWorld* world :
         {static_cast<btCollisionWorld*>(&impl_->world), &impl_->queryWorld})
        world->getBroadphase()->aabbTest(toBullet(center) - reach, toBullet(center) + reach, query);
    // A body with no solids has no collider to name and is dropped, so the result holds no null
    // pointers.
    for (auto [object, part] : query.found)
        if (Collider* collider = impl_->representative(*participantOf(object), part))
            colliders.push_back(collider);
    return colliders;
}

}  // namespace kestrel
