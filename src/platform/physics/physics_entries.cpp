// PhysicsWorldImpl: components joining and leaving the world, colliders finding their body,
// bodies building their shape, joints being made.

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_shapes.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace kestrel {

namespace {

std::string named(const Component& component) {
    return component.classInfo().name + " on \"" + component.gameObject().name() + "\"";
}

// Removes every occurrence and keeps the order of the rest. A value that is not in the list is no
// error, which leaveJoint relies on for joints that are no longer pending.
template <class T>
void eraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// The list takes ownership. Raw pointers to the entry stay valid when the vector grows, since the
// unique_ptr moves and the entry does not.
template <class T>
void addOwned(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> entry) {
    entry->slot = list.size();
    list.push_back(std::move(entry));
}

// The last entry takes the hole: constant time, as each entry knows its place.
template <class T>
void eraseOwned(std::vector<std::unique_ptr<T>>& list, T* value) {
    // With four entries, erasing slot 1 moves the entry of slot 3 there and renumbers it to 1. The
    // list's order is therefore not kept, and a slot is valid only until the next removal. The
    // final pop destroys the value, so callers clear their pointers to it first.
    const size_t slot = value->slot;
    assert(slot < list.size() && list[slot].get() == value);
    if (slot + 1 != list.size()) {
        std::swap(list[slot], list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

// The offset must be shorter than 1e-6, as its squared length is compared. The inner abs is needed
// because a quaternion and its negation are the same rotation, so w = -1 counts as no turn too.
bool isIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(t.getRotation().w()) - 1) < 1e-7f;
}

}  // namespace

// ---- colliders ----------------------------------------------------------------------------

void PhysicsWorldImpl::joinCollider(Collider& collider) {
    if (collider.entry_) return;
    // The entry stays local until the pose and the sizes have passed. A refused collider thus
    // keeps a null entry_, and a later join tries again from the start.
    auto entry = std::make_unique<ColliderEntry>();
    entry->world = this;
    entry->collider = &collider;
    entry->object = &collider.gameObject();
    entry->mover = dynamic_cast<CharacterController*>(&collider) != nullptr;
    // A mover is solid even if its isTrigger is set.
    entry->trigger = collider.isTrigger && !entry->mover;
    Pose pose = nodePose(collider.transform());
    if (!finite(pose.position) || !finite(pose.rotation)) {
        error(named(collider) + ": its node's pose is not finite; the object stays without it");
        return;
    }
    if (std::string fault = buildShape(*entry, collider.transform().lossyScale()); !fault.empty()) {
        error(named(collider) + ": " + fault + "; the object stays without it");
        return;
    }
    // Colliders and bodies draw their ids from the same counter, so the ids of the two kinds do
    // not overlap.
    entry->id = nextId++;
    collider.entry_ = entry.get();
    // The raw pointers are handed out before the move below empties the local one. Finding a body
    // is left to the flush, so colliders and bodies may join in either order.
    unhomed.add(*entry);
    addOwned(colliders, std::move(entry));
    pendingWork = true;
}

void PhysicsWorldImpl::leaveCollider(Collider& collider) {
    ColliderEntry* entry = collider.entry_;
    if (!entry) return;
    // The collider leaves Bullet and its body while its entry and shape still exist; the entry is
    // freed last.
    unhome(*entry);
    unhomed.remove(*entry);
    forgetPairsOf(*entry);
    // A key packs two ids, one in each 32-bit half. With ids 5 and 9 in a key, it is dropped when
    // either of the two leaves.
    std::erase_if(ignoredPairs, [&](uint64_t key) {
        return uint32_t(key >> 32) == entry->id || uint32_t(key) == entry->id;
    });
    collider.entry_ = nullptr;
    eraseOwned(colliders, entry);
}

// Undoes home for each of its outcomes: a collision object of its own, a place among a body's
// solids, or, for a trigger on a body, both an object and a place in the trigger list. It does not
// queue the entry again; callers that want a new home add it to unhomed.
void PhysicsWorldImpl::unhome(ColliderEntry& entry) {
    if (entry.object3d) {
        forgetPairsOf(entry);
        world.removeCollisionObject(entry.object3d.get());
        entry.object3d.reset();
    }
    if (BodyEntry* body = entry.body) {
        if (entry.trigger) {
            eraseValue(body->triggers, &entry);
        } else {
            // The body's shape may be this collider's own: Bullet must let go of it first.
            detach(*body);
            // detach has marked the body dirty, so the next flush rebuilds its shape from the
            // solids that remain.
            eraseValue(body->solids, &entry);
        }
        entry.body = nullptr;
    }
    entry.homed = false;
}

void PhysicsWorldImpl::home(ColliderEntry& entry) {
    // Climbs from the object itself towards the root and takes the first Rigidbody that has joined
    // the world. One without an entry, such as a body refused for its mass, is passed over in
    // favour of a body higher up.
    auto bodyAbove = [](GameObject& object) -> BodyEntry* {
        for (Transform* node = &object.transform(); node; node = node->parent())
            if (auto* rigidbody = node->gameObject().getComponent<Rigidbody>();
                rigidbody && rigidbody->entry_)
                return rigidbody->entry_;
        return nullptr;
    };
    // Movers and meshes stand on their own even below a Rigidbody: Bullet's triangle mesh shape is
    // meant for objects that do not move dynamically.
    bool canJoinBody = !entry.mover && !dynamic_cast<MeshCollider*>(entry.collider);
    BodyEntry* owner = canJoinBody ? bodyAbove(*entry.object) : nullptr;
    Pose node = nodePose(entry.object->transform());
    entry.synced = node;
    entry.homed = true;
    entry.body = owner;
    if (owner && !entry.trigger) {
        Pose body = nodePose(owner->rigidbody->transform());
        btTransform bodyFrame(toBullet(body.rotation), toBullet(body.position));
        // The collider's place as seen from the body: with an unrotated body at x = 10 and the
        // collider at x = 12, the offset is 2. rebuild uses it as the child transform in the
        // compound.
        entry.inBody = bodyFrame.inverse() * colliderWorld(entry, node);
        owner->solids.push_back(&entry);
        // Nothing is built here. The body is only marked, so ten colliders homed in one flush cost
        // one rebuild. A solid of a body also gets no collision object of its own.
        detach(*owner);
        return;
    }
    if (owner) owner->triggers.push_back(&entry);
    entry.object3d = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *entry.object3d;
    object.setCollisionShape(entry.shape.get());
    object.setWorldTransform(colliderWorld(entry, node));
    // Bullet stores a void pointer, which must be read back as the type it was stored as.
    // Colliders and bodies both store a Participant pointer, so one reader can serve either.
    object.setUserPointer(static_cast<Participant*>(&entry));
    // Movers and triggers riding on a body count as kinematic, so Bullet pairs them with
    // static colliders too (a trigger on a kinematic body must see the walls it passes).
    bool moves = owner || entry.mover;
    int flags =
        moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Overlaps are still found, but nothing is pushed away.
    if (entry.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // A static collider counts as asleep, as Bullet keeps its static bodies: a pair of two
    // sleepers is not tested again, so a settled body lying on the ground costs nothing until
    // something wakes it. (Bullet leaves a bare collision object awake, which kept every corpse
    // and crate tested against the floor on every step.)
    object.setActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The layer is remembered as it was registered, and refreshMover uses this copy when it adds
    // the object again.
    entry.layer = entry.object->layer();
    world.addCollisionObject(&object, int(1u << entry.layer), int(maskOf(entry.layer)));
}

// ---- bodies -------------------------------------------------------------------------------

void PhysicsWorldImpl::joinBody(Rigidbody& rigidbody) {
    if (rigidbody.entry_) return;
    // A kinematic body's mass is not checked, as rebuild gives it zero anyway.
    if (!rigidbody.isKinematic && !(std::isfinite(rigidbody.mass) && rigidbody.mass > 0)) {
        error(named(rigidbody) + ": a dynamic body needs a mass above zero, got " +
              std::to_string(rigidbody.mass) + "; the object stays without a body");
        return;
    }
    auto entry = std::make_unique<BodyEntry>();
    entry->world = this;
    entry->rigidbody = &rigidbody;
    entry->kinematic = rigidbody.isKinematic;
    entry->isBody = true;
    // A body entry names itself here, where a collider's entry names the body it belongs to.
    entry->body = entry.get();
    entry->id = nextId++;
    rigidbody.entry_ = entry.get();
    addOwned(bodies, std::move(entry));
    // Colliders already in the world under this object may belong to this body now; stop at
    // children that are bodies of their own.
    auto rehome = [&](auto& self, GameObject& object, bool top) -> void {
        // The top object carries the Rigidbody that has just received its entry, so without this
        // flag the walk would stop before its first collider.
        if (!top) {
            auto* own = object.getComponent<Rigidbody>();
            if (own && own->entry_) return;
        }
        for (Collider* collider : object.getComponents<Collider>())
            if (ColliderEntry* member = collider->entry_; member && member->homed) {
                // Colliders still waiting are left alone, since the flush will find them this body
                // anyway. A homed one may belong to a body further up, which unhome then marks for
                // rebuilding without it.
                unhome(*member);
                unhomed.add(*member);
            }
        for (Transform* child : object.transform().children())
            self(self, child->gameObject(), false);
    };
    rehome(rehome, rigidbody.gameObject(), true);
    pendingWork = true;
}

void PhysicsWorldImpl::leaveBody(Rigidbody& rigidbody) {
    BodyEntry* body = rigidbody.entry_;
    if (!body) return;
    // Comes first, so that the joints are released and Bullet drops the body while its shapes
    // still exist.
    detach(*body);
    // The members are reset by hand because unhome would erase them from the very list this loop
    // walks.
    for (auto* list : {&body->solids, &body->triggers})
        for (ColliderEntry* member : *list) {
            // Only triggers have an object of their own here; home returns before making one for a
            // solid.
            if (member->object3d) {
                forgetPairsOf(*member);
                world.removeCollisionObject(member->object3d.get());
                member->object3d.reset();
            }
            member->body = nullptr;
            member->homed = false;
            unhomed.add(*member);
        }
    forgetPairsOf(*body);
    rigidbody.entry_ = nullptr;
    // Frees the entry, once its members no longer point to it and detach has emptied its joint
    // list. The waiting colliders may find a body higher up in the next flush, or become static.
    eraseOwned(bodies, body);
    pendingWork = true;
}

void PhysicsWorldImpl::bodyChanged(BodyEntry& body) {
    // The settings reach Bullet in rebuild, so a change takes the body out and lets the next flush
    // put it back with the new values.
    detach(body);
}

// A factor of 0 cancels motion on its axis and 1 leaves it free: with FreezePositionY alone, the
// linear factor is (1, 0, 1). The Bullet body must already exist.
void PhysicsWorldImpl::applyFreeze(BodyEntry& entry) {
    int frozen = entry.rigidbody->constraints;
    auto free = [&](int flag) { return frozen & flag ? 0.0f : 1.0f; };
    entry.bullet->setLinearFactor(
        {free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)});
    entry.bullet->setAngularFactor(
        {free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)});
}

void PhysicsWorldImpl::detach(BodyEntry& body) {
    // A copy, because release erases each joint from body.joints and would upset a loop over the
    // list itself.
    std::vector<JointEntry*> touching = body.joints;
    for (JointEntry* joint : touching) {
        release(*joint);
        pendingJoints.push_back(joint);
    }
    // Calling detach again before the flush is cheap: the joint list is empty and inBullet is
    // false, so the body is just marked dirty once more.
    if (body.inBullet) removeFromBullet(body);
    body.inBullet = false;
    body.dirty = true;
    pendingWork = true;
}

// Expects a body that detach has taken out of Bullet, since it ends by adding it to one of the two
// worlds.
void PhysicsWorldImpl::rebuild(BodyEntry& entry) {
    // Cleared before the pose check, so a body with a bad pose is not tried on every flush; it
    // waits until something marks it again.
    entry.dirty = false;
    Rigidbody& rigidbody = *entry.rigidbody;
    Pose pose = nodePose(rigidbody.transform());
    if (!finite(pose.position) || !finite(pose.rotation)) {
        error(named(rigidbody) + ": its node's pose is not finite; the body waits outside");
        return;
    }
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    if (entry.solids.empty()) {
        if (!entry.emptyShape) entry.emptyShape = std::make_unique<btEmptyShape>();
        shape = entry.emptyShape.get();
    } else if (entry.solids.size() == 1 && isIdentity(entry.solids[0]->inBody)) {
        shape = entry.solids[0]->shape.get();  // the common case, without a compound around it
    } else {
        // The compound refers to its child shapes without owning them; the collider entries do.
        // Hence a collider must detach the body before its shape goes.
        compound = std::make_unique<btCompoundShape>(true, int(entry.solids.size()));
        for (ColliderEntry* part : entry.solids)
            compound->addChildShape(part->inBody, part->shape.get());
        shape = compound.get();
    }
    bool kinematic = rigidbody.isKinematic;
    entry.kinematic = kinematic;
    float mass = kinematic ? 0 : rigidbody.mass;
    btVector3 inertia(0, 0, 0);
    // For mass 10 this gives 1 on each axis, the inertia of a solid ball of radius 0.5: 0.4 * 10 *
    // 0.25.
    if (mass > 0 && entry.solids.empty())  // an empty shape has no inertia: a small ball's
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    else if (mass > 0)
        shape->calculateLocalInertia(mass, inertia);
    // The Bullet body is reused across rebuilds, so a dynamic body keeps its velocity when a
    // collider is added or removed.
    if (!entry.bullet) {
        entry.bullet = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        entry.bullet->setUserPointer(static_cast<Participant*>(&entry));
    } else {
        entry.bullet->setCollisionShape(shape);
        entry.bullet->setMassProps(mass, inertia);
    }
    entry.compound = std::move(compound);  // after Bullet holds the new shape
    btRigidBody& body = *entry.bullet;
    // Bullet marks a body of zero mass as static, so both flags are cleared before the kinematic
    // one is set again.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    body.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    // Without this flag, addRigidBody would overwrite the gravity chosen below with the world's
    // own, and useGravity would have no effect.
    body.setFlags(BT_DISABLE_WORLD_GRAVITY);
    // Must follow setMassProps, as Bullet turns the acceleration into a force with the mass it
    // holds at this moment.
    body.setGravity(rigidbody.useGravity && !kinematic ? toBullet(gravity) : btVector3(0, 0, 0));
    applyFreeze(entry);
    body.setDamping(0, 0);  // drag is ours (see applyBodyInputs)
    btTransform frame(toBullet(pose.rotation), toBullet(pose.position));
    body.setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the step between this transform and the
    // current one; a stale value would look like a sudden jump.
    body.setInterpolationWorldTransform(frame);
    if (kinematic) {
        body.setLinearVelocity({0, 0, 0});
        body.setAngularVelocity({0, 0, 0});
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because the plain setter will not leave DISABLE_DEACTIVATION, and a body that
        // had been kinematic could then never fall asleep.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    entry.layer = rigidbody.gameObject().layer();
    entry.synced = pose;
    // Such a body goes into queryWorld as a plain collision object. The simulation does not touch
    // it, but mover sweeps and floor probes still meet it.
    entry.queryOnly = kinematic && rigidbody.queryOnlyWhileKinematic;
    if (entry.queryOnly)
        queryWorld.addCollisionObject(&body, int(1u << entry.layer), int(maskOf(entry.layer)));
    else
        world.addRigidBody(&body, int(1u << entry.layer), int(maskOf(entry.layer)));
    // The world-space inertia depends on the rotation and mass set above, and setting the
    // transform does not refresh it.
    body.updateInertiaTensor();
    entry.inBullet = true;
}

// ---- joints -------------------------------------------------------------------------------

void PhysicsWorldImpl::joinJoint(Joint& joint) {
    if (joint.entry_) return;
    auto entry = std::make_unique<JointEntry>();
    entry->world = this;
    entry->joint = &joint;
    joint.entry_ = entry.get();
    pendingJoints.push_back(entry.get());
    addOwned(joints, std::move(entry));
    pendingWork = true;
}

void PhysicsWorldImpl::leaveJoint(Joint& joint) {
    JointEntry* entry = joint.entry_;
    if (!entry) return;
    release(*entry);
    // Covers a joint still waiting to be made; otherwise the next flush would reach a freed entry.
    eraseValue(pendingJoints, entry);
    joint.entry_ = nullptr;
    eraseOwned(joints, entry);
}

// Works on an entry that was never made and on one already released, since each part is tested
// first. The world holds a plain pointer to the constraint, so it must let go before the reset
// frees it.
void PhysicsWorldImpl::release(JointEntry& entry) {
    if (entry.constraint) world.removeConstraint(entry.constraint.get());
    entry.constraint.reset();
    if (entry.a) eraseValue(entry.a->joints, &entry);
    if (entry.b) eraseValue(entry.b->joints, &entry);
    entry.a = entry.b = nullptr;
}

void PhysicsWorldImpl::make(JointEntry& entry) {
    Joint& joint = *entry.joint;
    auto fail = [&](const std::string& why) {
        // Reported once; it is tried again whenever a body joins or is rebuilt.
        if (!entry.failed)
            error(named(joint) + ": " + why + "; the object stays without the joint for now");
        entry.failed = true;
    };
    // Each try decides anew whether the joint is waiting; only the query-only case below sets it
    // again.
    entry.waiting = false;
    auto* own = joint.gameObject().getComponent<Rigidbody>();
    if (!own || !own->entry_ || !own->entry_->inBullet)
        return fail("its object has no simulated Rigidbody");
    BodyEntry* a = own->entry_;
    BodyEntry* b = nullptr;
    // Index 0 stands for no connected body and ties the joint to the world. A handle that is set
    // but finds no simulated body is a failure instead, so the joint is not silently pinned in
    // place.
    if (joint.connectedBody.handle().index != 0) {
        Rigidbody* other = joint.connectedBody.get();
        if (!other || !other->entry_ || !other->entry_->inBullet)
            return fail("its connected body is missing or not simulated");
        if (other == own) return fail("it connects its body to itself");
        b = other->entry_;
    }
    // Query-only bodies are outside the world that holds the constraints. This is no fault, so
    // nothing is reported, and a later rebuild leads to another try.
    if (a->queryOnly || (b && b->queryOnly)) {  // nothing to hold together yet
        entry.waiting = true;
        return;
    }
    Vector3 axis = joint.axis;
    if (!finite(axis) || !finite(joint.anchor) || glm::length(axis) < 1e-6f)
        return fail("its anchor or axis is not a finite point and direction");
    btVector3 along = toBullet(glm::normalize(axis));
    // The rest pose comes from where the Bullet bodies are now, so a joint made again after a
    // detach takes the pose of that moment.
    const btTransform& frameOfA = a->bullet->getWorldTransform();
    auto frameOn = [&](btVector3 localAxis) {
        // Turns the constraint's own axis onto the joint's axis. With the default axis (1, 0, 0),
        // a hinge's z is turned a quarter about y, while a cone's x needs no turn.
        return btTransform(shortestArcQuat(localAxis, along), toBullet(joint.anchor));
    };
    std::unique_ptr<btTypedConstraint> made;
    if (auto* hinge = dynamic_cast<HingeJoint*>(&joint)) {
        btTransform frameA = frameOn({0, 0, 1});  // Bullet's hinge turns about the frame's z
        // Frame B is the same world frame as A's, seen from B, so the constraint starts without
        // any error. Unrotated, with A at x = 0, the anchor at x = 1 and B at x = 3, B's frame
        // sits at x = -2.
        std::unique_ptr<btHingeConstraint> c;
        if (b)
            c = std::make_unique<btHingeConstraint>(
                *a->bullet, *b->bullet, frameA,
                b->bullet->getWorldTransform().inverse() * frameOfA * frameA);
        else
            c = std::make_unique<btHingeConstraint>(*a->bullet, frameA);
        // The defaults, 1 and -1, skip this and leave the hinge free. Equal limits still count as
        // a limit.
        if (hinge->lowerLimit <= hinge->upperLimit)
            c->setLimit(glm::radians(hinge->lowerLimit), glm::radians(hinge->upperLimit));
        made = std::move(c);
    } else if (auto* cone = dynamic_cast<ConeTwistJoint*>(&joint)) {
        btTransform frameA = frameOn({1, 0, 0});  // Bullet's cone twists about the frame's x
        std::unique_ptr<btConeTwistConstraint> c;
        if (b)
            c = std::make_unique<btConeTwistConstraint>(
                *a->bullet, *b->bullet, frameA,
                b->bullet->getWorldTransform().inverse() * frameOfA * frameA);
        else
            c = std::make_unique<btConeTwistConstraint>(*a->bullet, frameA);
        c->setLimit(glm::radians(cone->swingLimit1), glm::radians(cone->swingLimit2),
                    glm::radians(cone->twistLimit));
        made = std::move(c);
    } else {
        return fail("this joint class has no constraint");
    }
    entry.failed = false;
    // Bullet's second argument asks whether to disable collisions between the two bodies, hence
    // the negation.
    world.addConstraint(made.get(), !joint.enableCollision);
    entry.constraint = std::move(made);
    // Both ends list the joint, so detaching either body releases it and queues it again.
    entry.a = a;
    entry.b = b;
    a->joints.push_back(&entry);
    if (b) b->joints.push_back(&entry);
}

// ---- the flush ----------------------------------------------------------------------------

void PhysicsWorldImpl::flushPending() {
    pendingWork = false;
    // The list is taken whole before the loop, so homing works on a list of its own.
    const std::vector<ColliderEntry*> waiting = unhomed.takeAll();
    for (ColliderEntry* entry : waiting)
        home(*entry);
    bool rebuilt = false;
    for (auto& body : bodies)
        if (body->dirty) {
            rebuild(*body);
            rebuilt = true;
        }
    std::vector<JointEntry*> joining = std::move(pendingJoints);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    pendingJoints.clear();
    if (rebuilt)  // a body a failed joint waited for may be there now
        for (auto& entry : joints)
            if (entry->failed || entry->waiting) joining.push_back(entry.get());
    // A failed joint can be listed twice, once as pending and once from the loop above. If the
    // first try succeeds, this test skips the second; if it fails, the failed flag keeps the
    // second silent.
    for (JointEntry* entry : joining)
        if (!entry->constraint) make(*entry);
    // Cleared again because home calls detach, which sets it for work this same call has just
    // done.
    pendingWork = false;
}

}  // namespace kestrel
