// The sandbox scene from content/: its boxes fall, stack and come to rest on the floor; its
// ragdoll drops and settles; the walker follows its scripted round; the chasers follow the walker
// over the navigation mesh; the wanderers wander; the launcher's shells explode where they hit;
// the guard lowers the health bar as the walker passes.

#include <gtest/gtest.h>

#include "enemies/enemy_wanderer.h"
#include "enemies/projectileshooterscript.h"
#include "physics_fixture.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/ui/slider.h"

using namespace kestrel;

namespace {
class Sandbox : public PhysicsTest {
protected:
    void open() {
        auto walk = std::make_unique<ScriptedInput>();
        ASSERT_TRUE(walk->addTimelineFile(engine->contentPath("input/sandbox.json"), &log()));
        engine->input().addSource(std::move(walk));
        ASSERT_TRUE(engine->openScene("Physics Sandbox").ok());
    }
    Vector3 at(const char* path) { return engine->find(path)->transform().position(); }
};
}  // namespace

TEST_F(Sandbox, TheBoxesFallAndStack) {
    open();
    frames(600);
    GameObject* crates = engine->find("Crates");
    ASSERT_NE(crates, nullptr);
    ASSERT_EQ(crates->transform().childCount(), 32u);
    int stacked = 0;
    for (Transform* crate : crates->transform().children()) {
        SCOPED_TRACE(crate->gameObject().name());
        Vector3 p = crate->position();
        EXPECT_GT(p.y, 0.3f);  // on the floor or on something, never through it
        EXPECT_LT(p.y, 5);
        EXPECT_LT(glm::length(crate->gameObject().getComponent<Rigidbody>()->velocity()), 0.2f);
        stacked += p.y > 1.2f;
    }
    EXPECT_GT(stacked, 4);
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

TEST_F(Sandbox, EverythingInItDoesItsPartForHalfAMinute) {
    open();
    const Vector3 walkerStart = at("Player");
    const Vector3 wandererStart = at("Soldiers/Wanderer 0");
    std::vector<Vector3> pelvisHeights;
    int blastsSeen = 0;
    float closestChase = 1e9f;
    for (int frame = 0; frame < 1800; ++frame) {
        frames(1);
        if (engine->find("SandboxBlast")) ++blastsSeen;
        if (frame > 600)
            closestChase =
                std::min(closestChase, glm::distance(at("Soldiers/Chaser 0"), at("Player")));
        if (frame % 300 == 299) pelvisHeights.push_back(at("Ragdoll/Pelvis"));
    }
    // the walker went round the floor and came back near its start, on the floor all along
    EXPECT_LT(glm::distance(at("Player"), walkerStart), 3.0f);
    EXPECT_NEAR(at("Player").y, walkerStart.y, 0.2f);
    // a chaser caught up with it at some point, and stops short of it
    EXPECT_LT(closestChase, 3.0f);
    EXPECT_TRUE(engine->find("Soldiers/Chaser 0")->getComponent<NavMeshAgent>()->isOnNavMesh());
    // the wanderer went somewhere on its mover
    EXPECT_GT(glm::distance(at("Soldiers/Wanderer 0"), wandererStart), 1.0f);
    EXPECT_TRUE(engine->find("Soldiers/Wanderer 0")->getComponent<Enemy>()->isGrounded);
    // the ragdoll lies on the floor, at rest
    ASSERT_GE(pelvisHeights.size(), 2u);
    EXPECT_LT(pelvisHeights.back().y, 0.6f);
    EXPECT_NEAR(glm::distance(pelvisHeights.back(), pelvisHeights[pelvisHeights.size() - 2]), 0,
                0.05f);
    // the launcher kept firing, and its shells exploded where they hit
    EXPECT_GT(blastsSeen, 0);
    // the guard struck as the walker passed it
    auto* health = engine->find("HUD/Health")->getComponent<Slider>();
    EXPECT_LT(health->value, 100);
    EXPECT_GE(health->value, 0);
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
    EXPECT_EQ(log().count(LogLevel::Warning), 0u);
}
