/*
 * Gives game code its handle on a rigid body: it checks what it is given, keeps the settings in
 * public fields and carries them over to the Bullet body that the world's entry owns. Most calls
 * go through simulated(), which first flushes the world's waiting work, so even a getter can cause
 * bodies to be rebuilt. Velocities are written to Bullet at once, forces and torques are summed in
 * the entry for the next step, and changes of kind (kinematic, query only) ask the world for a
 * rebuild. A null entry_ counts as being out of the world: settings are still stored, while
 * velocities and forces are dropped.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"

namespace kestrel {

Rigidbody::~Rigidbody() {
    // The entry points back at this component, so it has to leave before the memory goes. This
    // reads entry_->world, so a set entry_ must never outlive the world.
    if (entry_) entry_->world->leaveBody(*this);
}

void Rigidbody::onActiveChanged(bool activeInHierarchy) {
    if (activeInHierarchy)
        engine().subsystem<PhysicsWorld>().impl().joinBody(*this);
    else if (entry_)
        entry_->world->leaveBody(*this);
}

void Rigidbody::describe(Describe<Rigidbody>& d) {
    d.field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("constraints", &Rigidbody::constraints)
        .field("queryOnlyWhileKinematic", &Rigidbody::queryOnlyWhileKinematic)
        .op("WakeUp", &Rigidbody::wakeUp);
}

bool Rigidbody::validVector(Vector3 value, const char* what) const {
    // One NaN added to a velocity or to the summed changes would stay in every later sum, so
    // callers return on false before touching the body.
    if (finite(value)) return true;
    engine().log().error("Rigidbody on \"" + gameObject().name() + "\": " + what +
                         " is not finite; ignored");
    return false;
}

// The Bullet body, built if it was waiting; none while the body is out of the world.
static btRigidBody* simulated(BodyEntry* entry) {
    if (!entry) return nullptr;
    // Flush comes before inBullet is read, because it may build the body or take it out. Callers
    // likewise read entry_->kinematic only after this call.
    entry->world->flush();
    return entry->inBullet ? entry->bullet.get() : nullptr;
}

void Rigidbody::setMass(float kilograms) {
    if (!(std::isfinite(kilograms) && kilograms > 0)) {
        engine().log().error("Rigidbody on \"" + gameObject().name() +
                             "\": a mass must be above zero, got " + std::to_string(kilograms) +
                             "; it stays " + std::to_string(mass));
        return;
    }
    // Stored before simulated() runs, so a rebuild in its flush already finds the new mass.
    mass = kilograms;
    btRigidBody* body = simulated(entry_);
    if (!body || entry_->kinematic) return;
    // With no solid colliders the shape can't supply an inertia, so a tenth of the mass is used
    // per axis: 2 kg gives 0.2.
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // an empty shape's, as rebuilt
    if (!entry_->solids.empty()) body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    // setMassProps changes only the local inertia; addTorque reads the world-space tensor, which
    // would stay stale without this.
    body->updateInertiaTensor();
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == isKinematic) return;
    // The mass field is public and may hold anything while the body is kinematic, so it is checked
    // before the body turns dynamic.
    if (!kinematic && !(std::isfinite(mass) && mass > 0)) {
        engine().log().error("Rigidbody on \"" + gameObject().name() +
                             "\": a dynamic body needs a mass above zero; it stays kinematic");
        return;
    }
    isKinematic = kinematic;
    if (entry_) entry_->world->bodyChanged(*entry_);
}

void Rigidbody::setQueryOnlyWhileKinematic(bool queryOnly) {
    if (queryOnly == queryOnlyWhileKinematic) return;
    queryOnlyWhileKinematic = queryOnly;
    // A dynamic body only stores the flag; turning it kinematic later asks for a rebuild anyway.
    if (entry_ && isKinematic) entry_->world->bodyChanged(*entry_);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity = use;
    if (btRigidBody* body = simulated(entry_)) {
        bool pulled = use && !entry_->kinematic;
        body->setGravity(pulled ? toBullet(entry_->world->gravity) : btVector3(0, 0, 0));
        // A sleeping body isn't integrated, so without waking it would hang in place after gravity
        // is turned on.
        body->activate(true);
    }
}

void Rigidbody::setDrag(float linear) {
    // Bad values, NaN included, are dropped without a log line and the old drag stays.
    if (std::isfinite(linear) && linear >= 0) drag = linear;
}

void Rigidbody::setAngularDrag(float angular) {
    if (std::isfinite(angular) && angular >= 0) angularDrag = angular;
}

void Rigidbody::setConstraints(int frozen) {
    constraints = frozen;
    if (btRigidBody* body = simulated(entry_)) {
        entry_->world->applyFreeze(*entry_);
        // Relies on applyFreeze having just set the factors: with Y frozen, (3, 2, 1) times (1, 0,
        // 1) leaves (3, 0, 1), so no old motion remains along a frozen axis.
        body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
        body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    }
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* body = simulated(entry_);
    // Forces added since the last step aren't included, as they still wait in velocityChange.
    return body ? fromBullet(body->getLinearVelocity()) : Vector3(0, 0, 0);
}

void Rigidbody::setVelocity(Vector3 velocity) {
    if (!validVector(velocity, "a velocity")) return;
    btRigidBody* body = simulated(entry_);
    if (!body || entry_->kinematic) return;
    body->setLinearVelocity(toBullet(velocity) * body->getLinearFactor());
    body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* body = simulated(entry_);
    return body ? fromBullet(body->getAngularVelocity()) : Vector3(0, 0, 0);
}

void Rigidbody::setAngularVelocity(Vector3 velocity) {
    if (!validVector(velocity, "an angular velocity")) return;
    btRigidBody* body = simulated(entry_);
    if (!body || entry_->kinematic) return;
    body->setAngularVelocity(toBullet(velocity) * body->getAngularFactor());
    body->activate(true);
}

// Each mode becomes the velocity change it causes over the next step, added then; that is what
// integrating the force over the step would give, and it keeps the accumulated sum exact.
void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    if (!validVector(force, "a force")) return;
    btRigidBody* body = simulated(entry_);
    if (!body || entry_->kinematic) return;
    float step = engine().time().fixedDeltaTime();
    btVector3 f = toBullet(force);
    switch (mode) {
        case ForceMode::Force:
            // 10 N on 2 kg over a 0.02 s step adds 0.1 m/s; as an Impulse the same 10 would add 5
            // m/s, whatever the step.
            entry_->velocityChange += f * (step / mass);
            break;
        case ForceMode::Acceleration:
            entry_->velocityChange += f * step;
            break;
        case ForceMode::Impulse:
            entry_->velocityChange += f / mass;
            break;
        case ForceMode::VelocityChange:
            entry_->velocityChange += f;
            break;
    }
}

void Rigidbody::addRelativeForce(Vector3 force, ForceMode mode) {
    if (!validVector(force, "a force")) return;
    addForce(transform().transformDirection(force), mode);
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    if (!validVector(torque, "a torque")) return;
    btRigidBody* body = simulated(entry_);
    if (!body || entry_->kinematic) return;
    float step = engine().time().fixedDeltaTime();
    btVector3 t = toBullet(torque);
    const btMatrix3x3& inverseInertia = body->getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force:
            // The torque is in world space, so it needs the world-space inverse inertia. The
            // Acceleration and VelocityChange modes skip the inertia altogether.
            entry_->angularVelocityChange += inverseInertia * t * step;
            break;
        case ForceMode::Acceleration:
            entry_->angularVelocityChange += t * step;
            break;
        case ForceMode::Impulse:
            entry_->angularVelocityChange += inverseInertia * t;
            break;
        case ForceMode::VelocityChange:
            entry_->angularVelocityChange += t;
            break;
    }
}

void Rigidbody::addRelativeTorque(Vector3 torque, ForceMode mode) {
    if (!validVector(torque, "a torque")) return;
    addTorque(transform().transformDirection(torque), mode);
}

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    // Both are checked up front, or a bad position would let the push through without its turn.
    if (!validVector(force, "a force") || !validVector(position, "a position")) return;
    addForce(force, mode);
    // The turning part: a force or an impulse about the centre (the node's position).
    bool impulsive = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    // Per-mass modes are turned back into a real force or impulse, because addTorque would
    // otherwise take the cross product as an angular change and ignore the inertia. At 2 kg, a
    // VelocityChange of (0, 0, 3) at arm (1, 0, 0) becomes an impulse of (0, 0, 6) and a turning
    // impulse of (0, -6, 0).
    bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    Vector3 applied = perMass ? force * mass : force;
    Vector3 arm = position - transform().position();
    addTorque(glm::cross(arm, applied), impulsive ? ForceMode::Impulse : ForceMode::Force);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* body = simulated(entry_);
    // False also for a body out of the world, so it doesn't prove that the body is awake.
    return body && !body->isActive();
}

void Rigidbody::wakeUp() {
    if (btRigidBody* body = simulated(entry_)) body->activate(true);
}

bool Rigidbody::inWorld() const {
    return simulated(entry_) != nullptr;
}

}  // namespace kestrel
