// The vehicle range as shipped: every vehicle fires at the walking stand-in player, the
// explosions hurt it, and nothing is reported as missing. Also the templates on their own.

#include "enemies/aitankheadybehaviour.h"
#include "enemies/f16behaviour.h"
#include "enemies/helibehaviour.h"
#include "enemies/range_player.h"
#include "enemies/tankbehaviour.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {
class VehicleRange : public EngineTest {};
}  // namespace

TEST_F(VehicleRange, EveryVehicleFiresAtThePlayerWhoWalksAndGetsHurt) {
    ASSERT_TRUE(engine->openScene("Vehicle Range").ok());
    EXPECT_NE(engine->activeSceneBuildIndex(), 0);
    engine->runSeconds(60);
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
    for (TankBehaviour* tank : engine->findObjectsOfType<TankBehaviour>())
        EXPECT_GE(tank->burstsStarted(), 1) << tank->gameObject().name();
    auto helicopters = engine->findObjectsOfType<HeliBehaviour>();
    ASSERT_EQ(helicopters.size(), 1u);
    EXPECT_EQ(helicopters[0]->missilesFired() % HeliBehaviour::kBurst, 0) << "whole bursts";
    EXPECT_GE(helicopters[0]->burstsStarted(), 1);
    for (AITankHeadyBehaviour* turret : engine->findObjectsOfType<AITankHeadyBehaviour>()) {
        bool patrols = turret->currentType == AITankHeadyBehaviour::AIType::Patrol;
        EXPECT_EQ(turret->shotsFired() > 0, !patrols) << turret->gameObject().name();
    }
    auto jets = engine->findObjectsOfType<F16Behaviour>();
    ASSERT_EQ(jets.size(), 1u);
    EXPECT_GE(jets[0]->passes(), 1);
    EXPECT_GE(jets[0]->missilesFired(), 2);
    auto* player = engine->findObjectOfType<RangePlayer>();
    EXPECT_GT(player->hits, 0);
    EXPECT_LT(player->hitPoints, 100);
    EXPECT_NE(player->transform().position(), Vector3(0, 0, 0)) << "walked its timeline";
}

TEST_F(VehicleRange, EveryTemplateBuildsAndAVehicleWithoutItsSceneFieldsIdles) {
    for (const char* name : {"tank", "turret", "helicopter", "jet", "rocket", "shell", "missile",
                             "muzzle_flash", "explosion"})
        EXPECT_TRUE(engine->instantiate(name, {0, 0, 500})) << name;
    engine->runSeconds(1);
    // The templates leave the loop and the player to the scene that places them.
    EXPECT_TRUE(log().contains(R"(TankBehaviour on "Tank": needs at least 2 wayPoints, has 0)"));
    EXPECT_TRUE(log().contains(R"(F16Behaviour on "Jet": no target in playerPos)"));
    EXPECT_TRUE(
        log().contains(R"(AITankHeadyBehaviour on "Turret": no object named "MainPlayer")"));
}
