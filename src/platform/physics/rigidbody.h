#pragma once
// A rigid body: makes the colliders of its object and of its children move as one simulated
// body. Dynamic bodies are moved by the world and write their node after each step; kinematic
// bodies follow their node (script or animation moves them) and push dynamic bodies without
// being pushed. Forces accumulate between steps and act in the next one (see ForceMode).
//
// A kinematic body may be marked to answer queries only (`queryOnlyWhileKinematic`): an animated
// hit box. It still follows its node, is seen by casts and overlap tests on its layer and blocks
// capsule movers, but it meets no other body: no contacts, no pushes, no trigger events, and its
// joints wait until it is dynamic again. The broadphase then never pairs it with anything, which
// is what many moving parts (a crowd of animated skeletons) would otherwise cost every step.

#include "platform/core/component.h"
#include "platform/core/math_types.h"
#include "platform/physics/physics_types.h"

namespace kestrel {

struct BodyEntry;

// Axes a body may not move along or turn about, as a bit set.
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    // Scene-file fields; the setters below apply changes to a body already in the world.
    float mass = 1;            // kilograms [Limits: > 0 for a dynamic body]
    bool isKinematic = false;  // switchable at run time with setKinematic
    bool useGravity = true;
    float drag = 0;  // linear: v *= 1 / (1 + dt * drag) each step [Limits: >= 0]
    float angularDrag = 0.05f;
    int constraints = FreezeNone;  // RigidbodyConstraints
    bool queryOnlyWhileKinematic = false;

    void setMass(float kilograms);
    void setKinematic(bool kinematic);
    void setUseGravity(bool use);
    void setDrag(float linear);
    void setAngularDrag(float angular);
    void setConstraints(int frozen);
    void setQueryOnlyWhileKinematic(bool queryOnly);

    // metres per second and radians per second, world space
    Vector3 velocity() const;
    void setVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 velocity);

    // World-space force or torque; the relative variants take the body's local axes. Ignored on
    // a kinematic body. A force at a position also turns the body about its centre.
    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();
    // True while the body is simulated (active, valid mass, at least one solid collider).
    bool inWorld() const;

    static void describe(Describe<Rigidbody>& d);

protected:
    void onActiveChanged(bool activeInHierarchy) override;

private:
    friend struct PhysicsWorldImpl;
    friend struct BodyEntry;
    bool validVector(Vector3 value, const char* what) const;
    BodyEntry* entry_ = nullptr;
};

}  // namespace kestrel
