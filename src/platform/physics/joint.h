#pragma once
// Joints between two bodies (or one body and the world), for ragdolls and hinged props. A joint
// sits on an object with a Rigidbody and ties it to `connectedBody` (none: to a fixed point of
// the world). The bodies' poses when the joint joins the world are its rest pose. `anchor` and
// `axis` are in the local space of the joint's own body.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math_types.h"

namespace kestrel {

class Rigidbody;
struct JointEntry;

class Joint : public Component {
public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0, 0, 0};
    Vector3 axis{1, 0, 0};         // the hinge axis, or the twist axis of a cone-twist joint
    bool enableCollision = false;  // whether the two joined bodies still collide

    // True while the joint holds its bodies together (both simulated, the joint valid).
    bool inWorld() const;

    static void describe(Describe<Joint>& d);

protected:
    Joint() = default;
    void onActiveChanged(bool activeInHierarchy) override;

private:
    friend struct PhysicsWorldImpl;
    friend struct JointEntry;
    JointEntry* entry_ = nullptr;
};

// Turns about `axis` only, between the limits (degrees; lower > upper means no limit).
class HingeJoint final : public Joint {
public:
    float lowerLimit = 1;
    float upperLimit = -1;
    static void describe(Describe<HingeJoint>& d);
};

// Swings within a cone about `axis` and twists about it: a shoulder, a hip, a neck.
class ConeTwistJoint final : public Joint {
public:
    float swingLimit1 = 45;  // degrees
    float swingLimit2 = 45;
    float twistLimit = 30;
    static void describe(Describe<ConeTwistJoint>& d);
};

}  // namespace kestrel
