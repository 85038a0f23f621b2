// A kinematic body that answers queries only (an animated hit box): casts, overlap tests and
// capsule movers meet it where its node is now, while falling bodies pass through it and its
// joints wait until it turns dynamic, when they hold as any other.

#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace kestrel;

namespace {

constexpr int kHitLayer = 13;
constexpr uint32_t kHitMask = 1u << kHitLayer;

class QueryOnlyBodyTest : public PhysicsTest {
protected:
    Rigidbody& hitBox(Vector3 at) {
        GameObject& object = box("HitBox", at, {.kinematic = true, .layer = kHitLayer});
        Rigidbody& body = *object.getComponent<Rigidbody>();
        body.setQueryOnlyWhileKinematic(true);
        return body;
    }
};

}  // namespace

TEST_F(QueryOnlyBodyTest, CastsOverlapsAndMoversMeetItButBodiesFallThrough) {
    ground();
    Rigidbody& hit = hitBox({0, 1, 0});
    steps(1);
    RaycastHit found;
    ASSERT_TRUE(world().raycast({0, 1, -5}, {0, 0, 1}, found, 20, kHitMask));
    EXPECT_EQ(found.rigidbody, &hit);
    EXPECT_NEAR(found.distance, 4.5f, 1e-4f);
    ASSERT_TRUE(world().sphereCast({0, 1, -5}, 0.2f, {0, 0, 1}, found, 20, kHitMask));
    EXPECT_EQ(found.rigidbody, &hit);
    EXPECT_EQ(world().overlapSphere({0, 1, 0}, 0.1f, kHitMask).size(), 1u);
    EXPECT_EQ(world().raycastAll({0, 1, -5}, {0, 0, 1}, 20, kHitMask).size(), 1u);

    // Animation moves its node: the queries follow at once, with no step between.
    hit.transform().setPosition({6, 1, 0});
    world().syncTransforms();
    EXPECT_FALSE(world().raycast({0, 1, -5}, {0, 0, 1}, found, 20, kHitMask));
    ASSERT_TRUE(world().raycast({6, 1, -5}, {0, 0, 1}, found, 20, kHitMask));
    EXPECT_EQ(found.rigidbody, &hit);

    // A walker is stopped by it; a falling crate passes through it to the ground.
    auto& walker = *build("Walker", {6, 1.08f, -3}, [](GameObject& o) {
                        o.addComponent<CharacterController>();
                    }).getComponent<CharacterController>();
    for (int i = 0; i < 120; ++i) {
        walker.move(Vector3(0, -2, 2) * engine->time().fixedDeltaTime());
        steps(1);
    }
    EXPECT_LT(walker.transform().position().z, -0.9f) << "the hit box stopped the walker";
    GameObject& crate = box("Crate", {6, 3, 0}, {.size = {0.5f, 0.5f, 0.5f}, .mass = 1});
    steps(90);
    EXPECT_LT(crate.transform().position().y, 0.5f) << "it fell through the hit box";

    // Marked as a plain kinematic body again, it holds what falls on it.
    hit.setQueryOnlyWhileKinematic(false);
    GameObject& second = box("Second crate", {6, 3, 0}, {.size = {0.5f, 0.5f, 0.5f}, .mass = 1});
    steps(90);
    EXPECT_GT(second.transform().position().y, 1.6f) << "it rests on top";
    ASSERT_TRUE(world().raycast({6, 1, -5}, {0, 0, 1}, found, 20, kHitMask));
    EXPECT_EQ(found.rigidbody, &hit);
}

TEST_F(QueryOnlyBodyTest, ItsJointWaitsUntilItTurnsDynamicAndThenHolds) {
    ground();
    // A fixed beam in the air, an arm hinged to it that animation holds for now, and one
    // beside it with no joint.
    GameObject& beam = box("Beam", {0, 3, 0}, {.kinematic = true});
    Rigidbody& arm = hitBox({0, 2, 0});
    Rigidbody& loose = hitBox({4, 2, 0});
    {
        Engine::Construction construction(*engine);
        auto& hinge = arm.gameObject().addComponent<HingeJoint>();
        hinge.connectedBody = beam.getComponent<Rigidbody>();
        hinge.anchor = {0, 0.5f, 0};
        hinge.axis = {1, 0, 0};
        construction.finish();
    }
    steps(30);
    EXPECT_EQ(log().count(LogLevel::Error), 0u) << "a waiting joint is no fault";
    EXPECT_EQ(arm.transform().position(), Vector3(0, 2, 0));

    arm.setKinematic(false);
    loose.setKinematic(false);
    steps(120);
    EXPECT_GT(arm.transform().position().y, 1.5f) << "it hangs from the beam";
    EXPECT_LT(loose.transform().position().y, 1) << "the one without a joint lies on the ground";
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}
