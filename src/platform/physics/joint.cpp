/*
 * Ties a joint component's life to the physics world: activation hands it to PhysicsWorldImpl, and
 * deactivation or destruction takes it out again. The shared link is entry_, which leaveJoint
 * clears, so a joint switched off and then destroyed leaves once. Joining merely queues the joint;
 * inWorld turns true when a later flush has made its Bullet constraint.
 */
#include "platform/physics/joint.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace kestrel {

Joint::~Joint() {
    if (entry_) entry_->world->leaveJoint(*this);
}

void Joint::onActiveChanged(bool activeInHierarchy) {
    if (activeInHierarchy)
        engine().subsystem<PhysicsWorld>().impl().joinJoint(*this);
    else if (entry_)
        entry_->world->leaveJoint(*this);
}

bool Joint::inWorld() const {
    return entry_ && entry_->constraint;
}

void Joint::describe(Describe<Joint>& d) {
    d.field("connectedBody", &Joint::connectedBody)
        .field("anchor", &Joint::anchor)
        .field("axis", &Joint::axis)
        .field("enableCollision", &Joint::enableCollision);
}

void HingeJoint::describe(Describe<HingeJoint>& d) {
    d.inherit<Joint>()
        .field("lowerLimit", &HingeJoint::lowerLimit)
        .field("upperLimit", &HingeJoint::upperLimit);
}

void ConeTwistJoint::describe(Describe<ConeTwistJoint>& d) {
    d.inherit<Joint>()
        .field("swingLimit1", &ConeTwistJoint::swingLimit1)
        .field("swingLimit2", &ConeTwistJoint::swingLimit2)
        .field("twistLimit", &ConeTwistJoint::twistLimit);
}

}  // namespace kestrel
