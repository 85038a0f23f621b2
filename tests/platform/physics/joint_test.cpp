// Joints: a ragdoll of several bodies held by cone-twist and hinge joints falls and settles in
// one piece; a hinge to the world swings about its axis only.

#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace kestrel;

namespace {

class JointTest : public PhysicsTest {
protected:
    // A capsule bone under its parent bone (or `root`), with its joint to the parent at `anchor`
    // (its own space). Each body's node moves its child bones' nodes when it is written.
    template <class J>
    GameObject& bone(const std::string& name, Transform& root, Vector3 position, GameObject* parent,
                     Vector3 anchor, Vector3 axis, const std::function<void(J&)>& limits = {}) {
        return build(
            name, position,
            [&](GameObject& o) {
                auto& capsule = o.addComponent<CapsuleCollider>();
                capsule.radius = 0.12f;
                capsule.height = 0.6f;
                o.addComponent<Rigidbody>().mass = 3;
                if (parent) {
                    auto& joint = o.addComponent<J>();
                    joint.connectedBody = parent->getComponent<Rigidbody>();
                    joint.anchor = anchor;
                    joint.axis = axis;
                    if (limits) limits(joint);
                }
            },
            parent ? &parent->transform() : &root);  // nested like a skeleton's bones
    }
};

TEST_F(JointTest, ARagdollFallsAndSettlesInOnePiece) {
    ground();
    GameObject& ragdoll = engine->createObject("Soldier");
    Transform& root = ragdoll.transform();
    // pelvis, spine, head up the middle; thighs and shins below; arms out to the sides
    GameObject& pelvis = bone<ConeTwistJoint>("Pelvis", root, {0, 2, 0}, nullptr, {}, {});
    GameObject& spine =
        bone<ConeTwistJoint>("Spine", root, {0, 2.6f, 0}, &pelvis, {0, -0.3f, 0}, {0, 1, 0});
    GameObject& head =
        bone<ConeTwistJoint>("Head", root, {0, 3.2f, 0}, &spine, {0, -0.3f, 0}, {0, 1, 0},
                             [](ConeTwistJoint& j) { j.twistLimit = 10; });
    std::vector<GameObject*> parts = {&pelvis, &spine, &head};
    for (float side : {-1.0f, 1.0f}) {
        GameObject& thigh = bone<ConeTwistJoint>("Thigh", root, {0.2f * side, 1.4f, 0}, &pelvis,
                                                 {0, 0.3f, 0}, {0, -1, 0});
        GameObject& shin = bone<HingeJoint>("Shin", root, {0.2f * side, 0.8f, 0}, &thigh,
                                            {0, 0.3f, 0}, {1, 0, 0}, [](HingeJoint& j) {
                                                j.lowerLimit = -120;
                                                j.upperLimit = 0;
                                            });
        GameObject& arm = bone<ConeTwistJoint>("Arm", root, {0.45f * side, 2.75f, 0}, &spine,
                                               {0, 0.3f, 0}, {0, -1, 0});
        parts.insert(parts.end(), {&thigh, &shin, &arm});
    }
    // a push so it doesn't fall straight down
    head.getComponent<Rigidbody>()->addForce({2, 0, 1}, ForceMode::VelocityChange);
    // each joint's anchor, in the connected body's space, where it is at the start
    struct Tie {
        GameObject* part;
        GameObject* other;
        Vector3 anchor, onOther;
    };
    std::vector<Tie> ties;
    for (GameObject* part : parts)
        if (auto* joint = part->getComponent<Joint>()) {
            GameObject& other = joint->connectedBody->gameObject();
            ties.push_back({part, &other, joint->anchor,
                            other.transform().inverseTransformPoint(
                                part->transform().transformPoint(joint->anchor))});
        }
    steps(400);  // eight seconds
    for (GameObject* part : parts) {
        SCOPED_TRACE(part->name());
        Vector3 p = part->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_LT(p.y, 0.6f);  // lying on the ground
        EXPECT_GT(p.y, 0);
        EXPECT_LT(glm::length(part->getComponent<Rigidbody>()->velocity()), 0.1f);
        if (auto* joint = part->getComponent<Joint>()) {
            EXPECT_TRUE(joint->inWorld());
        }
    }
    for (const Tie& tie : ties) {  // still joined where they were
        SCOPED_TRACE(tie.part->name());
        EXPECT_LT(glm::length(tie.part->transform().transformPoint(tie.anchor) -
                              tie.other->transform().transformPoint(tie.onOther)),
                  0.05f);
    }
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

TEST_F(JointTest, AHingeToTheWorldTurnsAboutItsAxisOnly) {
    // a door hanging from a hinge along y at its left edge, pushed at its far edge
    GameObject& door = build("Door", {0.5f, 1, 0}, [](GameObject& o) {
        o.addComponent<BoxCollider>().size = {1, 2, 0.1f};
        auto& body = o.addComponent<Rigidbody>();
        body.useGravity = false;
        auto& hinge = o.addComponent<HingeJoint>();
        hinge.anchor = {-0.5f, 0, 0};
        hinge.axis = {0, 1, 0};
    });
    auto& body = *door.getComponent<Rigidbody>();
    body.addForceAtPosition({0, 0, 2}, {1, 1, 0}, ForceMode::Impulse);
    steps(20);
    Vector3 p = door.transform().position();
    EXPECT_NEAR(p.y, 1, 1e-3f);
    EXPECT_NEAR(glm::length(Vector2(p.x, p.z)), 0.5f, 0.03f);  // it stays on its circle
    EXPECT_GT(p.z, 0.05f);
    Vector3 spin = body.angularVelocity();
    EXPECT_NEAR(spin.x, 0, 1e-3f);
    EXPECT_NEAR(spin.z, 0, 1e-3f);
}

}  // namespace
