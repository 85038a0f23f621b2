// The capsule mover's sweeps. Bullet's convex sweep reports the mover itself, triggers, and faces
// the capsule is leaving; a mover that took those would stick to every floor and wall.

#include <limits>

#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider_shapes.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/shape_casts.h"

namespace kestrel {

namespace {

// What the mover meets: not itself, not triggers, not the other colliders of its object, and
// only the layers its own layer collides with.
struct MoverFilter {
    const PhysicsWorldImpl& world;
    const ColliderEntry& mover;

    bool accepts(const btBroadphaseProxy* proxy) const {
        if (proxy->m_clientObject == mover.object3d.get()) return false;
        // The layer is used as a bit number, so layer 3 gives group 8. Both directions have to
        // agree: the other's group must be in this mask, and this group in the other's mask.
        uint32_t group = 1u << mover.layer, mask = world.maskOf(mover.layer);
        if (!(uint32_t(proxy->m_collisionFilterGroup) & mask) ||
            !(group & uint32_t(proxy->m_collisionFilterMask)))
            return false;
        // An object that belongs to no participant is passed through, as are triggers and
        // colliders on the mover's own game object.
        auto* other = participantOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return other && !other->trigger && &world.objectOf(*other) != mover.object;
    }
};

// Keeps the nearest hit whose face opposes the motion. One instance can serve several sweeps,
// since the closest fraction carries over from one to the next.
struct MoverCallback : btCollisionWorld::ConvexResultCallback {
    MoverCallback(MoverFilter filter, btVector3 motion) : filter(filter), motion(motion) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorld) override {
        btVector3 normal =
            worldNormal(result.m_hitNormalLocal, result.m_hitCollisionObject, normalInWorld);
        // Returning the unchanged fraction drops this face and lets the sweep go on to others.
        // Moving along (1, 0, 0) over a floor with normal (0, 1, 0) gives a dot product of 0, so
        // the floor under the capsule does not stop it.
        if (normal.dot(motion) >= 0) return m_closestHitFraction;  // a face it is leaving
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        // The distance is left at 0 here; sweepMover fills it in from the fraction.
        found = {true, 0, normal.normalized(), result.m_hitPointLocal};
        return m_closestHitFraction;
    }
    MoverFilter filter;
    btVector3 motion;
    MoverHit found;
};

// The nearest face under a point, by the exact casts the queries use.
struct FloorProbe : WorldCast {
    FloorProbe(MoverFilter filter, const ShapeCast& cast) : WorldCast(cast), filter(filter) {}
    bool wants(const btBroadphaseProxy& proxy) const override { return filter.accepts(&proxy); }
    void found(const btCollisionObject&, const ShapeHit& hit) override {
        // Hits may come in any order and from two worlds, so the nearest is kept by comparison.
        // Until one arrives, nearest is infinite and floorUnder says no, whatever the normal
        // holds.
        if (hit.distance >= nearest) return;
        nearest = hit.distance;
        normal = hit.normal;
    }
    MoverFilter filter;
    double nearest = std::numeric_limits<double>::infinity();
    btVector3 normal{0, 1, 0};
};

}  // namespace

// Both worlds share one callback, so the second sweep can replace the first hit only with a nearer
// one.
MoverHit PhysicsWorldImpl::sweepMover(const ColliderEntry& mover, btVector3 from,
                                      btVector3 motion) {
    MoverCallback callback({*this, mover}, motion);
    auto* shape = static_cast<const btConvexShape*>(mover.shape.get());
    // Identity rotation keeps the capsule upright, however its node is turned.
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), from + motion);
    world.convexSweepTest(shape, start, end, callback, 0);
    queryWorld.convexSweepTest(shape, start, end, callback, 0);  // animated hit boxes block too
    MoverHit hit = callback.found;
    // Without a hit the fraction stays at 1, and the distance is the whole length of the motion. A
    // motion of 2 stopped at fraction 0.25 gives 0.5.
    hit.distance = callback.m_closestHitFraction * motion.length();
    return hit;
}

bool PhysicsWorldImpl::floorUnder(const ColliderEntry& mover, btVector3 point, float walkableY) {
    // Starts 0.05 above the point, so that a face level with it is still met, and reaches 0.10
    // below it.
    ShapeCast down{point + btVector3(0, 0.05f, 0), btVector3(0, -1, 0), 0.15};
    FloorProbe probe({*this, mover}, down);
    probe.run(world);
    probe.run(queryWorld);
    return probe.nearest <= down.length && probe.normal.y() >= walkableY;
}

// Returns false only when the new sizes were refused. The controller then gets its old values
// back, so the next call finds no difference and the error is not repeated.
bool PhysicsWorldImpl::refreshMover(ColliderEntry& mover) {
    auto& controller = static_cast<CharacterController&>(*mover.collider);
    if (controller.radius == mover.builtRadius && controller.height == mover.builtHeight &&
        controller.center == mover.builtCenter)
        return true;
    // The old shape must live until the end: the Bullet object points at it until
    // setCollisionShape below, and a refused size needs it back.
    std::unique_ptr<btCollisionShape> old = std::move(mover.shape);
    if (std::string fault = buildShape(mover, controller.transform().lossyScale());
        !fault.empty()) {
        error("CharacterController on \"" + mover.object->name() + "\": " + fault +
              "; it keeps its last capsule");
        // The built values still describe this shape, because buildShape leaves them alone on a
        // fault.
        mover.shape = std::move(old);
        controller.radius = mover.builtRadius;
        controller.height = mover.builtHeight;
        controller.center = mover.builtCenter;
        return false;
    }
    if (btCollisionObject* object = mover.object3d.get()) {
        // Out and back in, so no pair keeps state of the old shape.
        world.removeCollisionObject(object);
        object->setCollisionShape(mover.shape.get());
        object->setWorldTransform(colliderWorld(mover, nodePose(mover.object->transform())));
        world.addCollisionObject(object, int(1u << mover.layer), int(maskOf(mover.layer)));
    }
    return true;
}

void PhysicsWorldImpl::placeMover(ColliderEntry& mover) {
    Pose pose = nodePose(mover.object->transform());
    mover.synced = pose;
    if (btCollisionObject* object = mover.object3d.get()) {
        object->setWorldTransform(colliderWorld(mover, pose));
        // The move happens outside a simulation step, so the broadphase box is refreshed here;
        // otherwise queries would look for the mover at its old place.
        world.updateSingleAabb(object);
    }
}

}  // namespace kestrel
