// The capsule mover on flat ground, up a step, against a slope too steep, a wall and a ceiling.

#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace kestrel;

namespace {

class MoverTest : public PhysicsTest {
protected:
    // A mover of the default size whose feet are at `feet` (its node sits at the capsule's
    // middle, one metre up).
    CharacterController& mover(Vector3 feet) {
        GameObject& player = build("Player", feet + Vector3(0, 1.08f, 0),
                                   [](GameObject& o) { o.addComponent<CharacterController>(); });
        return *player.getComponent<CharacterController>();
    }
    // Walks at `speed` m/s with a little gravity for `seconds`, one move per frame.
    void walk(CharacterController& walker, Vector3 speed, float seconds) {
        float dt = engine->time().fixedDeltaTime();
        for (int i = 0; i < int(seconds / dt); ++i) {
            walker.move((speed + Vector3(0, -2, 0)) * dt);
            steps(1);
        }
    }
    float feet(CharacterController& walker) { return walker.transform().position().y - 1; }
};

TEST_F(MoverTest, WalksOnFlatGroundGroundedWithItsVelocity) {
    ground();
    CharacterController& walker = mover({0, 0, 0});
    walk(walker, {3, 0, 0}, 1);
    EXPECT_TRUE(walker.isGrounded());
    EXPECT_EQ(walker.collisionFlags(), CollisionBelow);
    EXPECT_NEAR(walker.transform().position().x, 3, 0.1f);
    EXPECT_NEAR(feet(walker), walker.skinWidth, 0.02f);  // it keeps its skin above the ground
    EXPECT_NEAR(walker.velocity().x, 3, 1e-3f);
    EXPECT_NEAR(walker.velocity().y, 0, 1e-3f);
    // standing still with a small pull down stays grounded
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(walker.move({0, -0.01f, 0}), CollisionBelow);
        steps(1);
    }
    EXPECT_NEAR(glm::length(walker.velocity()), 0, 1e-4f);
    // in the air it falls by what it is told and is not grounded
    walker.transform().setPosition({0, 5, 0});
    EXPECT_EQ(walker.move({0, -0.1f, 0}), CollisionNone);
    EXPECT_FALSE(walker.isGrounded());
    EXPECT_NEAR(walker.transform().position().y, 4.9f, 1e-4f);
}

TEST_F(MoverTest, StepsUpALedgeBelowTheStepOffsetButNotAHigherOne) {
    ground();
    box("Step", {3, 0.1f, 0}, {.size = {2, 0.2f, 4}});    // 0.2 high: below 0.3
    box("Ledge", {3, 0.25f, 6}, {.size = {2, 0.5f, 4}});  // 0.5 high: above it
    CharacterController& low = mover({0, 0, 0});
    walk(low, {2, 0, 0}, 1.5f);
    EXPECT_GT(low.transform().position().x, 2.5f);
    EXPECT_NEAR(feet(low), 0.2f + low.skinWidth, 0.03f);
    EXPECT_TRUE(low.isGrounded());

    engine->destroy(low.gameObject());
    frames(1);
    CharacterController& high = mover({0, 0, 6});
    walk(high, {2, 0, 0}, 1.5f);
    EXPECT_LT(high.transform().position().x, 1.6f);  // stopped by the ledge's side
    EXPECT_NEAR(feet(high), high.skinWidth, 0.03f);
    EXPECT_TRUE(high.isGrounded());
    EXPECT_NEAR(high.velocity().x, 0, 0.05f);
}

TEST_F(MoverTest, ClimbsAGentleSlopeButNotOneSteeperThanTheLimit) {
    ground();
    auto ramp = [&](const std::string& name, float degrees, float z) {
        // a long thin slab tilted about z, rising toward +x, its foot at x = 1
        float half = 5;
        float rad = glm::radians(degrees);
        GameObject& slab =
            box(name, {1 + half * std::cos(rad), half * std::sin(rad) - 0.5f * std::cos(rad), z},
                {.size = {2 * half, 1, 3}});
        slab.transform().setRotation(glm::angleAxis(rad, Vector3(0, 0, 1)));
        return &slab;
    };
    ramp("Gentle", 25, 0);
    ramp("Steep", 60, 8);
    frames(1);
    CharacterController& climber = mover({0, 0, 0});
    walk(climber, {2, 0, 0}, 2);
    EXPECT_GT(feet(climber), 0.8f);  // up the gentle slope
    EXPECT_TRUE(climber.isGrounded());

    engine->destroy(climber.gameObject());
    frames(1);
    CharacterController& blocked = mover({0, 0, 8});
    walk(blocked, {2, 0, 0}, 2);
    EXPECT_LT(feet(blocked), 0.35f);  // no higher than a step
    EXPECT_LT(blocked.transform().position().x, 1.5f);
}

TEST_F(MoverTest, SlidesAlongAWallAndReportsItsSides) {
    ground();
    box("Wall", {2, 1, 0}, {.size = {1, 2, 10}});
    CharacterController& walker = mover({0, 0, 0});
    walk(walker, {2, 0, 2}, 1);
    EXPECT_LT(walker.transform().position().x, 1.0f);  // the wall's face minus the radius
    EXPECT_GT(walker.transform().position().z, 1.8f);  // slid along it
    walker.move(Vector3(2, -2, 0) * 0.02f);
    EXPECT_EQ(walker.collisionFlags(), CollisionSides | CollisionBelow);
    EXPECT_NEAR(walker.velocity().x, 0, 0.05f);
}

TEST_F(MoverTest, AJumpUnderACeilingStopsAtItAndReportsAbove) {
    ground();
    box("Ceiling", {0, 2.6f, 0}, {.size = {10, 0.2f, 10}});  // underside at 2.5
    CharacterController& jumper = mover({0, 0, 0});
    int flags = jumper.move({0, 1, 0});
    EXPECT_TRUE(flags & CollisionAbove);
    EXPECT_NEAR(jumper.transform().position().y + 1, 2.5f - jumper.skinWidth, 0.02f);
    EXPECT_FALSE(jumper.isGrounded());
}

TEST_F(MoverTest, ForcesDontPushItAndItsSizeCanChange) {
    ground();
    CharacterController& walker = mover({0, 0, 0});
    GameObject& ball = build("Ball", {0, 3, 0}, [](GameObject& o) {
        o.addComponent<SphereCollider>();
        o.addComponent<Rigidbody>().mass = 50;
    });
    steps(60);
    EXPECT_NEAR(walker.transform().position().y, 1.08f, 1e-4f);  // the ball lands on its head
    EXPECT_GT(ball.transform().position().y, 2);
    // a crouch: half the height, the centre lowered so the feet stay
    walker.height = 1;
    walker.center = {0, -0.5f, 0};
    walker.move({0, -0.01f, 0});
    EXPECT_TRUE(walker.isGrounded());
    EXPECT_NEAR(walker.transform().position().y, 1.08f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, hit, 10, kDefaultRaycastLayers,
                                QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ball");
}

}  // namespace
