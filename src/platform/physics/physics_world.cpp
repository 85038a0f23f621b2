// The physics world: settings, the fixed step, and keeping Bullet and the nodes in step.

#include "platform/physics/physics_world.h"

#include "platform/core/state_hash.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace kestrel {

// ---- the Bullet side ----------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl(Engine& owner) : engine(owner) {
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), kAllLayers);
    world.setGravity(toBullet(gravity));
    // A body falls asleep after a second under Bullet's resting speeds (its default is two): a
    // fallen soldier's limbs settle within that, and every awake corpse costs the solver its
    // joints on every step. Bullet keeps this one setting for the whole process.
    gDeactivationTime = 1.0f;
    // Static colliders only change when script moves them; those get their bounds updated then.
    world.setForceUpdateAllAabbs(false);
    pairFilter.world = this;
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    queryBroadphase.m_deferedcollide = true;  // boxes only: pairs are never looked for
    queryWorld.setForceUpdateAllAabbs(false);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Normally every component has left by now (objects go before subsystems); whatever is
    // still here leaves Bullet before the world goes, and its component forgets it.
    for (auto& joint : joints) {
        release(*joint);
        joint->joint->entry_ = nullptr;
    }
    for (auto& body : bodies) {
        if (body->inBullet) removeFromBullet(*body);
        body->rigidbody->entry_ = nullptr;
    }
    for (auto& collider : colliders) {
        if (collider->object3d) world.removeCollisionObject(collider->object3d.get());
        collider->collider->entry_ = nullptr;
    }
    joints.clear();
    bodies.clear();
    colliders.clear();
}

void PhysicsWorldImpl::error(const std::string& text) const {
    engine.log().error(text);
}

Pose PhysicsWorldImpl::nodePose(Transform& node) const {
    return {node.position(), node.rotation()};
}

btTransform PhysicsWorldImpl::colliderWorld(const ColliderEntry& entry, const Pose& node) const {
    if (entry.mover)  // upright whatever the node's rotation; the centre is a world offset
        return btTransform(btQuaternion::getIdentity(),
                           toBullet(node.position + entry.builtCenter));
    return btTransform(toBullet(node.rotation), toBullet(node.position)) * entry.offset;
}

Motion PhysicsWorldImpl::motion(const Participant& participant) const {
    if (participant.mover) return Motion::Kinematic;
    if (!participant.body) return Motion::Static;
    return participant.body->kinematic ? Motion::Kinematic : Motion::Dynamic;
}

Collider* PhysicsWorldImpl::representative(const Participant& participant, int childIndex) const {
    if (!participant.isBody) return static_cast<const ColliderEntry&>(participant).collider;
    const auto& entry = static_cast<const BodyEntry&>(participant);
    if (entry.solids.empty()) return nullptr;
    bool compound = entry.compound != nullptr;  // else Bullet's index means nothing here
    if (compound && childIndex >= 0 && size_t(childIndex) < entry.solids.size())
        return entry.solids[childIndex]->collider;
    return entry.solids.front()->collider;
}

GameObject& PhysicsWorldImpl::objectOf(const Participant& participant) const {
    if (participant.isBody)
        return static_cast<const BodyEntry&>(participant).rigidbody->gameObject();
    return *static_cast<const ColliderEntry&>(participant).object;
}

bool PhysicsWorldImpl::ignored(const Participant& a, const Participant& b) const {
    if (ignoredPairs.empty()) return false;
    auto idsOf = [](const Participant& p) {
        std::vector<uint32_t> ids;
        if (p.isBody)
            for (ColliderEntry* part : static_cast<const BodyEntry&>(p).solids)
                ids.push_back(part->id);
        else
            ids.push_back(p.id);
        return ids;
    };
    for (uint32_t idA : idsOf(a))
        for (uint32_t idB : idsOf(b))
            if (ignoredPairs.count(pairKey(idA, idB))) return true;
    return false;
}

bool PhysicsWorldImpl::interacts(const Participant& a, const Participant& b) const {
    if (a.body && a.body == b.body) return false;  // parts of one body
    if (&objectOf(a) == &objectOf(b)) return false;
    Motion motionA = motion(a), motionB = motion(b);
    if (a.trigger || b.trigger) return motionA != Motion::Static || motionB != Motion::Static;
    return motionA == Motion::Dynamic || motionB == Motion::Dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Our groups and masks, both ways: a layer that doesn't collide with the other's is out.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    auto* first = participantOf(static_cast<btCollisionObject*>(a->m_clientObject));
    auto* second = participantOf(static_cast<btCollisionObject*>(b->m_clientObject));
    if (!first || !second) return true;
    return world->interacts(*first, *second) && !world->ignored(*first, *second);
}

void PhysicsWorldImpl::removeFromBullet(BodyEntry& body) {
    if (body.queryOnly)
        queryWorld.removeCollisionObject(body.bullet.get());
    else
        world.removeRigidBody(body.bullet.get());
}

// A body that answers queries only keeps a box a little larger than it needs, and gets a new one
// only when it leaves that: an animated bone moves a few centimetres a step, and moving its leaf
// in the tree each step would cost more than the casts ever gain from a tight box. The casts
// test the exact shape after the box, so the padding changes no answer.
void PhysicsWorldImpl::fitQueryBox(btRigidBody& body) {
    constexpr btScalar kPadding = 0.25f;
    btVector3 low, high;
    body.getCollisionShape()->getAabb(body.getWorldTransform(), low, high);
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    if (!proxy) return;
    const btVector3& kept = proxy->m_aabbMin;
    const btVector3& keptHigh = proxy->m_aabbMax;
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis)
        inside = inside && kept[axis] <= low[axis] && high[axis] <= keptHigh[axis];
    if (inside) return;
    const btVector3 pad(kPadding, kPadding, kPadding);
    queryBroadphase.setAabb(proxy, low - pad, high + pad, &dispatcher);
}

void PhysicsWorldImpl::updateLayer(Participant& participant, btCollisionObject& object, int layer) {
    participant.layer = layer;
    int group = int(1u << layer), mask = int(maskOf(layer));
    if (participant.isBody && static_cast<BodyEntry&>(participant).queryOnly) {
        queryWorld.removeCollisionObject(&object);
        queryWorld.addCollisionObject(&object, group, mask);
    } else if (auto* body = btRigidBody::upcast(&object)) {
        world.removeRigidBody(body);
        world.addRigidBody(body, group, mask);
    } else {
        world.removeCollisionObject(&object);
        world.addCollisionObject(&object, group, mask);
    }
}

// Takes up what script did to the nodes since the last step: moved kinematic bodies and static
// colliders, teleported dynamic bodies, changed layers.
void PhysicsWorldImpl::syncFromNodes() {
    auto badPose = [&](Participant& participant) {
        if (!participant.badPoseReported)
            error("\"" + objectOf(participant).name() +
                  "\": its node's position or rotation is not finite; the physics keeps its last "
                  "pose");
        participant.badPoseReported = true;
    };
    for (auto& entry : bodies) {
        if (!entry->inBullet) continue;
        btRigidBody& body = *entry->bullet;
        GameObject& object = entry->rigidbody->gameObject();
        if (object.layer() != entry->layer) updateLayer(*entry, body, object.layer());
        Pose pose = nodePose(object.transform());
        if (pose == entry->synced) continue;
        if (!finite(pose.position) || !finite(pose.rotation)) {
            badPose(*entry);
            continue;
        }
        btTransform frame(toBullet(pose.rotation), toBullet(pose.position));
        body.setWorldTransform(frame);
        if (entry->queryOnly) fitQueryBox(body);
        if (!entry->kinematic) {  // a teleport: no sweep from the old place
            body.setInterpolationWorldTransform(frame);
            if (entry->killed) body.forceActivationState(ACTIVE_TAG);
            entry->killed = false;
            body.activate(true);
        }
        entry->synced = pose;
    }
    for (auto& entry : colliders) {
        btCollisionObject* object = entry->object3d.get();
        if (!object) continue;
        if (entry->object->layer() != entry->layer)
            updateLayer(*entry, *object, entry->object->layer());
        Pose pose = nodePose(entry->object->transform());
        if (pose == entry->synced) continue;
        if (!finite(pose.position) || !finite(pose.rotation)) {
            badPose(*entry);
            continue;
        }
        object->setWorldTransform(colliderWorld(*entry, pose));
        // A static collider rests like a sleeping body (see home); once moved it stays
        // awake, so the bodies asleep where it now stands meet it.
        if (object->getActivationState() == ISLAND_SLEEPING) object->setActivationState(ACTIVE_TAG);
        world.updateSingleAabb(object);
        entry->synced = pose;
    }
}

// Forces added since the last step become velocity changes now (see Rigidbody::addForce), and
// drag takes its share.
void PhysicsWorldImpl::applyBodyInputs(float step) {
    for (auto& entry : bodies) {
        if (!entry->inBullet) continue;
        btRigidBody& body = *entry->bullet;
        if (entry->kinematic) {
            entry->velocityChange.setZero();
            entry->angularVelocityChange.setZero();
            entry->velocityBeforeStep = fromBullet(body.getLinearVelocity());
            continue;
        }
        bool pushed = !entry->velocityChange.isZero() || !entry->angularVelocityChange.isZero();
        if (!pushed && !body.isActive()) {  // asleep and left alone
            entry->velocityBeforeStep = {0, 0, 0};
            continue;
        }
        btVector3 velocity = body.getLinearVelocity();
        btVector3 spin = body.getAngularVelocity();
        if (pushed) {
            velocity += entry->velocityChange * body.getLinearFactor();
            spin += entry->angularVelocityChange * body.getAngularFactor();
            entry->velocityChange.setZero();
            entry->angularVelocityChange.setZero();
            body.activate(true);
        }
        const Rigidbody& rigidbody = *entry->rigidbody;
        if (rigidbody.drag > 0) velocity *= 1 / (1 + step * rigidbody.drag);
        if (rigidbody.angularDrag > 0) spin *= 1 / (1 + step * rigidbody.angularDrag);
        if (pushed || rigidbody.drag > 0 || rigidbody.angularDrag > 0) {
            body.setLinearVelocity(velocity);
            body.setAngularVelocity(spin);
        }
        entry->velocityBeforeStep = fromBullet(velocity);
    }
}

void PhysicsWorldImpl::writeBackBodies() {
    auto write = [&](BodyEntry& entry) {
        const btTransform& frame = entry.bullet->getWorldTransform();
        Transform& node = entry.rigidbody->transform();
        node.setPosition(fromBullet(frame.getOrigin()));
        node.setRotation(fromBullet(frame.getRotation()));
        entry.synced = nodePose(node);
    };
    auto moved = [](const BodyEntry& entry) {
        return entry.inBullet && !entry.kinematic && entry.bullet->isActive();  // awake
    };
    bool nested = false;
    for (auto& entry : bodies) {
        if (!moved(*entry)) continue;
        write(*entry);
        nested = nested || entry->rigidbody->transform().parent();
        for (ColliderEntry* trigger : entry->triggers) {
            Pose pose = nodePose(trigger->object->transform());
            trigger->object3d->setWorldTransform(colliderWorld(*trigger, pose));
            world.updateSingleAabb(trigger->object3d.get());
            trigger->synced = pose;
        }
        btRigidBody& body = *entry->bullet;
        if (!entry->killed && body.getWorldTransform().getOrigin().y() < killHeight) {
            entry->killed = true;
            engine.log().warning("\"" + entry->rigidbody->gameObject().name() +
                                 "\" fell below the kill height (" + std::to_string(killHeight) +
                                 "); its body sleeps until it is moved");
            body.setLinearVelocity({0, 0, 0});
            body.setAngularVelocity({0, 0, 0});
            body.forceActivationState(DISABLE_SIMULATION);
        }
    }
    // A body written before the body above it was moved again by that write (a ragdoll's bones
    // joined child first): once more for those, now that every parent is in place.
    if (!nested) return;
    for (auto& entry : bodies)
        if (moved(*entry) && entry->rigidbody->transform().parent() &&
            !(nodePose(entry->rigidbody->transform()) == entry->synced))
            write(*entry);
}

// ---- the subsystem ------------------------------------------------------------------------

std::unique_ptr<PhysicsWorld> PhysicsWorld::create(Engine& engine) {
    return std::make_unique<PhysicsWorld>(engine);  // Bullet needs no device: one backend
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<PhysicsWorldImpl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::beforePhysicsStep() {
    impl_->flush();
    impl_->syncFromNodes();
    impl_->applyBodyInputs(impl_->engine.time().fixedDeltaTime());
}

void PhysicsWorld::physicsStep(float step) {
    impl_->world.stepSimulation(step, 0);  // exactly one step of the engine's fixed length
}

void PhysicsWorld::afterPhysicsStep() {
    impl_->writeBackBodies();
    impl_->gatherEvents();
    impl_->dispatchEvents();
}

void PhysicsWorld::syncTransforms() {
    impl_->flush();
    impl_->syncFromNodes();
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(Vector3 gravity) {
    if (!finite(gravity)) {
        impl_->error("physics: gravity must be finite; it stays as it was");
        return;
    }
    impl_->gravity = gravity;
    impl_->world.setGravity(toBullet(gravity));
    for (auto& entry : impl_->bodies)
        if (entry->bullet && entry->rigidbody->useGravity && !entry->kinematic)
            entry->bullet->setGravity(toBullet(gravity));
}

float PhysicsWorld::killHeight() const {
    return impl_->killHeight;
}
void PhysicsWorld::setKillHeight(float height) {
    impl_->killHeight = height;
}
void PhysicsWorld::digestBodies(StateHash& hash) const {
    // The pose each body had when Bullet last stepped or was told of it: the physics' own view.
    for (const auto& body : impl_->bodies)
        hash.addPlace(body->synced.position, body->synced.rotation);
}

bool PhysicsWorld::queriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}
void PhysicsWorld::setQueriesHitTriggers(bool hit) {
    impl_->queriesHitTriggers = hit;
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
    assert(layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32 && "layers are 0..31");
    auto set = [&](int row, int column) {
        if (collide)
            impl_->layerMatrix[row] |= 1u << column;
        else
            impl_->layerMatrix[row] &= ~(1u << column);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Bullet keeps each object's mask: give every object its new one.
    impl_->flush();
    for (auto& entry : impl_->bodies)
        if (entry->inBullet) impl_->updateLayer(*entry, *entry->bullet, entry->layer);
    for (auto& entry : impl_->colliders)
        if (entry->object3d) impl_->updateLayer(*entry, *entry->object3d, entry->layer);
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    assert(layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32 && "layers are 0..31");
    return (impl_->layerMatrix[layerA] >> layerB) & 1u;
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    ColliderEntry* first = a.entry_;
    ColliderEntry* second = b.entry_;
    if (!first || !second || first == second) return;  // only colliders in the world
    impl_->flush();
    uint64_t key = pairKey(first->id, second->id);
    if (ignore ? !impl_->ignoredPairs.insert(key).second : !impl_->ignoredPairs.erase(key)) return;
    // A solid part of a body meets others through the body's own Bullet object.
    // A body that answers queries only meets nothing now; the ignored pair holds once it does.
    auto holder = [](ColliderEntry& entry) -> btCollisionObject* {
        if (entry.object3d) return entry.object3d.get();
        return entry.body && entry.body->inBullet && !entry.body->queryOnly
                   ? entry.body->bullet.get()
                   : nullptr;
    };
    btCollisionObject* objectA = holder(*first);
    btCollisionObject* objectB = holder(*second);
    if (!objectA || !objectB || !objectA->getBroadphaseHandle() || !objectB->getBroadphaseHandle())
        return;
    if (ignore) {
        // Bullet keeps a pair that already touches until it is taken out of the pair cache.
        impl_->world.getPairCache()->removeOverlappingPair(
            objectA->getBroadphaseHandle(), objectB->getBroadphaseHandle(), &impl_->dispatcher);
    } else {
        impl_->world.refreshBroadphaseProxy(objectA);  // finds the pair again if they touch
    }
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const {
    return a.entry_ && b.entry_ && impl_->ignoredPairs.count(pairKey(a.entry_->id, b.entry_->id));
}

}  // namespace kestrel
