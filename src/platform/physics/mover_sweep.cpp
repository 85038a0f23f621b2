// The capsule mover's sweeps. Bullet's convex sweep reports the mover itself, triggers, and faces
// the capsule is leaving; a mover that took those would stick to every floor and wall.

#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider_shapes.h"
#include "platform/physics/physics_world_impl.h"

namespace kestrel {

namespace {

struct MoverCallback : btCollisionWorld::ConvexResultCallback {
    MoverCallback(const PhysicsWorldImpl& world, const ColliderEntry& mover, btVector3 motion)
        : world(world), mover(mover), motion(motion) {
        m_collisionFilterGroup = int(1u << mover.layer);
        m_collisionFilterMask = int(world.maskOf(mover.layer));
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == mover.object3d.get()) return false;
        if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask) ||
            !(m_collisionFilterGroup & proxy->m_collisionFilterMask))
            return false;
        auto* other = participantOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return other && !other->trigger && &world.objectOf(*other) != mover.object;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorld) override {
        btVector3 normal =
            worldNormal(result.m_hitNormalLocal, result.m_hitCollisionObject, normalInWorld);
        if (normal.dot(motion) >= 0) return m_closestHitFraction;  // a face it is leaving
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        hitNormal = normal.normalized();
        hit = true;
        return m_closestHitFraction;
    }
    const PhysicsWorldImpl& world;
    const ColliderEntry& mover;
    btVector3 motion;
    btVector3 hitNormal{0, 1, 0};
    bool hit = false;
};

}  // namespace

MoverHit PhysicsWorldImpl::sweepMover(const ColliderEntry& mover, btVector3 from,
                                      btVector3 motion) {
    MoverCallback callback(*this, mover, motion);
    auto* shape = static_cast<const btConvexShape*>(mover.shape.get());
    world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), from + motion), callback, 0);
    if (!callback.hit) return {};
    return {true, callback.m_closestHitFraction * motion.length(), callback.hitNormal};
}

bool PhysicsWorldImpl::refreshMover(ColliderEntry& mover) {
    auto& controller = static_cast<CharacterController&>(*mover.collider);
    if (controller.radius == mover.builtRadius && controller.height == mover.builtHeight &&
        controller.center == mover.builtCenter)
        return true;
    std::unique_ptr<btCollisionShape> old = std::move(mover.shape);
    if (std::string fault = buildShape(mover, controller.transform().lossyScale());
        !fault.empty()) {
        error("CharacterController on \"" + mover.object->name() + "\": " + fault +
              "; it keeps its last capsule");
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
        world.updateSingleAabb(object);
    }
}

}  // namespace kestrel
