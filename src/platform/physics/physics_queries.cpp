// Casts and overlap tests. Bullet's own result callbacks hit what a ray starts inside and the
// far faces a ray leaves through; these callbacks skip both, apply our layer mask and the
// trigger option, and remember which part of a compound body was hit.

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace kestrel {

namespace {

// Rays longer than this are cut here: Bullet's fractions lose precision over longer ones.
constexpr float kLongestCast = 10000;
// A hit this near the start means the cast began inside (or touching) the collider.
constexpr float kStartFraction = 1e-6f;

struct QueryFilter {
    uint32_t mask;
    bool triggers;

    bool accepts(const btBroadphaseProxy* proxy) const {
        if (!(uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
        auto* participant =
            participantOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return participant && (triggers || !participant->trigger);
    }
};

struct Found {
    const btCollisionObject* object = nullptr;
    int part = -1;  // the child of a compound body
    float fraction = 1;
    btVector3 normal{0, 0, 0};
};

int partOf(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) {
    bool compound = object->getCollisionShape()->isCompound();
    return compound && info ? info->m_triangleIndex : -1;
}

// Keeps the hits a cast really makes: not at its start, not on a face it leaves through.
bool realHit(float fraction, const btVector3& normal, const btVector3& direction) {
    return fraction > kStartFraction && normal.dot(direction) < 0;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(QueryFilter filter, btVector3 direction, bool all)
        : filter(filter), direction(direction), all(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorld) override {
        btVector3 normal =
            worldNormal(result.m_hitNormalLocal, result.m_collisionObject, normalInWorld);
        if (!realHit(result.m_hitFraction, normal, direction)) return m_closestHitFraction;
        Found hit{result.m_collisionObject,
                  partOf(result.m_collisionObject, result.m_localShapeInfo), result.m_hitFraction,
                  normal.normalized()};
        if (all) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        m_collisionObject = result.m_collisionObject;
        m_closestHitFraction = result.m_hitFraction;
        closest = hit;
        return m_closestHitFraction;
    }
    QueryFilter filter;
    btVector3 direction;
    bool all;
    Found closest;
    std::vector<Found> hits;
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(QueryFilter filter, btVector3 direction) : filter(filter), direction(direction) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorld) override {
        btVector3 normal =
            worldNormal(result.m_hitNormalLocal, result.m_hitCollisionObject, normalInWorld);
        if (!realHit(result.m_hitFraction, normal, direction)) return m_closestHitFraction;
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        closest = {result.m_hitCollisionObject,
                   partOf(result.m_hitCollisionObject, result.m_localShapeInfo),
                   result.m_hitFraction, normal.normalized()};
        point = result.m_hitPointLocal;  // world space for convex sweeps
        return m_closestHitFraction;
    }
    QueryFilter filter;
    btVector3 direction;
    Found closest;
    btVector3 point{0, 0, 0};
};

}  // namespace

// ---- casts --------------------------------------------------------------------------------

namespace {

struct Cast {
    btVector3 from, to, direction;
    float length;
};

bool makeCast(Vector3 origin, Vector3 direction, float maxDistance, Cast& cast) {
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0))
        return false;
    float size = glm::length(direction);
    if (!(size > 1e-12f)) return false;
    cast.length = std::min(maxDistance, kLongestCast);
    cast.direction = toBullet(direction / size);
    cast.from = toBullet(origin);
    cast.to = cast.from + cast.direction * cast.length;
    return true;
}

}  // namespace

static RaycastHit describeHit(PhysicsWorldImpl& impl, const Found& found, const Cast& cast,
                              btVector3 point) {
    RaycastHit hit;
    Participant& participant = *participantOf(found.object);
    hit.point = fromBullet(point);
    hit.normal = fromBullet(found.normal);
    hit.distance = found.fraction * cast.length;
    hit.collider = impl.representative(participant, found.part);
    hit.rigidbody = participant.body ? participant.body->rigidbody : nullptr;
    hit.transform = hit.rigidbody  ? &hit.rigidbody->transform()
                    : hit.collider ? &hit.collider->transform()
                                   : nullptr;
    return hit;
}

static QueryFilter filterOf(const PhysicsWorldImpl& impl, uint32_t mask, QueryTriggers triggers) {
    bool hitTriggers = triggers == QueryTriggers::UseGlobal ? impl.queriesHitTriggers
                                                            : triggers == QueryTriggers::Collide;
    return {mask, hitTriggers};
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers) {
    Cast cast;
    if (!makeCast(origin, direction, maxDistance, cast)) return false;
    impl_->flush();
    RayCallback callback(filterOf(*impl_, layerMask, triggers), cast.direction, false);
    impl_->world.rayTest(cast.from, cast.to, callback);
    if (!callback.closest.object) return false;
    hit = describeHit(*impl_, callback.closest, cast,
                      cast.from.lerp(cast.to, callback.closest.fraction));
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    Cast cast;
    if (!makeCast(origin, direction, maxDistance, cast)) return hits;
    impl_->flush();
    RayCallback callback(filterOf(*impl_, layerMask, triggers), cast.direction, true);
    impl_->world.rayTest(cast.from, cast.to, callback);
    for (const Found& found : callback.hits)
        hits.push_back(describeHit(*impl_, found, cast, cast.from.lerp(cast.to, found.fraction)));
    return hits;
}

bool PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    Cast cast;
    if (!(radius > 0) || !std::isfinite(radius) || !makeCast(origin, direction, maxDistance, cast))
        return false;
    impl_->flush();
    btSphereShape sphere(radius);
    SweepCallback callback(filterOf(*impl_, layerMask, triggers), cast.direction);
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), cast.from),
                                 btTransform(btQuaternion::getIdentity(), cast.to), callback, 0);
    if (!callback.closest.object) return false;
    hit = describeHit(*impl_, callback.closest, cast, callback.point);
    return true;
}

// ---- overlaps -----------------------------------------------------------------------------

namespace {

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(QueryFilter filter, const btCollisionObject* probe)
        : filter(filter), probe(probe) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int, const btCollisionObjectWrapper* second, int, int) override {
        if (point.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other =
            first->getCollisionObject() == probe ? second : first;
        const btCollisionObject* object = other->getCollisionObject();
        int part = object->getCollisionShape()->isCompound() ? other->m_index : -1;
        for (const Found& seen : found)
            if (seen.object == object && seen.part == part) return 0;
        found.push_back({object, part});
        return 0;
    }
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<Found> found;
};

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> colliders;
    if (!finite(center) || !(radius > 0) || !std::isfinite(radius)) return colliders;
    impl_->flush();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(center)));
    OverlapCallback callback(filterOf(*impl_, layerMask, triggers), &probe);
    impl_->world.contactTest(&probe, callback);
    for (const Found& found : callback.found)
        if (Collider* collider = impl_->representative(*participantOf(found.object), found.part))
            colliders.push_back(collider);
    return colliders;
}

}  // namespace kestrel
