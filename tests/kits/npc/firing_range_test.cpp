// The Firing Range scene from content/: the squads fight, the spawner tops up the red side
// within its limits, the stand-in player fires on its script, and the counters move.

#include "kits/npc/npc_fixture.h"
#include "kits/npc/npc_spawner.h"
#include "mission/gamemanager.h"

using namespace kestrel;

TEST_F(NpcTest, TheFiringRangeFightsAndCountsItsKills) {
    ASSERT_TRUE(engine->openScene("Firing Range").ok());
    ASSERT_TRUE(engine->subsystem<NavigationWorld>().hasMesh()) << "the walkable boxes made it";
    auto* spawner = engine->findObjectOfType<NpcSpawner>();
    ASSERT_NE(spawner, nullptr);
    seconds(40);
    EXPECT_GE(GameManager::EnemiesKill, 4);
    EXPECT_GT(GameManager::HeadShots + GameManager::BodyShots, 0);
    EXPECT_GT(spawner->spawnedCount(), 0);
    EXPECT_LE(spawner->aliveCount(), spawner->maxAlive);
    EXPECT_LE(spawner->spawnedCount(), spawner->totalLimit);
    auto* standIn = engine->findObjectOfType<StandInPlayer>();
    ASSERT_NE(standIn, nullptr);
    EXPECT_GT(standIn->shotsFired(), 0) << "it follows its scripted input";
    // Both sides lost soldiers to the other (the dead may be removed already).
    int redLive = 0, blueLive = 0;
    for (const Ref<NpcBrain>& brain : engine->subsystem<NpcRegistry>().liveNpcs())
        if (brain->combatant) (brain->factionNum == 1 ? redLive : blueLive) += 1;
    EXPECT_LT(redLive, 4 + spawner->spawnedCount());
    EXPECT_LT(blueLive, 4);
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
    EXPECT_EQ(log().count(LogLevel::Warning), 0u);
}
