// The sandbox scene from content/: its boxes fall, stack and come to rest on the floor.

#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace kestrel;

TEST_F(PhysicsTest, TheSandboxsBoxesFallAndStack) {
    ASSERT_TRUE(engine->openScene("Physics Sandbox").ok());
    frames(600);
    std::vector<Rigidbody*> bodies = engine->findObjectsOfType<Rigidbody>();
    ASSERT_EQ(bodies.size(), 33u);
    int stacked = 0;
    for (Rigidbody* body : bodies) {
        SCOPED_TRACE(body->gameObject().name());
        Vector3 p = body->transform().position();
        EXPECT_GT(p.y, 0.3f);  // on the floor or on something, never through it
        EXPECT_LT(p.y, 5);
        EXPECT_LT(glm::length(body->velocity()), 0.2f);
        stacked += p.y > 1.2f;
    }
    EXPECT_GT(stacked, 4);
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}
