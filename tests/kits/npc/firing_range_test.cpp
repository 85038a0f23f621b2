// The Firing Range scene from content/: the squads fight, the spawner tops up the red side
// within its limits, and the counters move; with its timeline the player walks, aims, fires and
// brings the sentry down.

#include "kits/npc/npc_fixture.h"
#include "kits/npc/npc_spawner.h"
#include "mission/gamemanager.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "player/genericshooter.h"
#include "player/playercontroller.h"
#include "player/weaponselector.h"

using namespace kestrel;

namespace {
// The range is complete: the player's health text is on its HUD, so any warning is a fault of
// the scene.
void expectNoWarnings(const Log& log) {
    for (const LogLine& line : log.lines())
        EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}
}  // namespace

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
    // Both sides lost soldiers to the other (the dead may be removed already).
    int redLive = 0, blueLive = 0;
    for (const Ref<NpcBrain>& brain : engine->subsystem<NpcRegistry>().liveNpcs())
        if (brain->combatant) (brain->factionNum == 1 ? redLive : blueLive) += 1;
    EXPECT_LT(redLive, 4 + spawner->spawnedCount());
    EXPECT_LT(blueLive, 4);
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
    expectNoWarnings(log());
}

TEST_F(NpcTest, ThePlayersRoundOnTheFiringRangeKillsTheSentry) {
    engine->profile().setInt("Gunslteded", 0);
    auto round = std::make_unique<ScriptedInput>();
    ASSERT_TRUE(round->addTimelineFile(engine->contentPath("input/firing_range.json"), &log()));
    engine->input().addSource(std::move(round));
    ASSERT_TRUE(engine->openScene("Firing Range").ok());
    auto* player = engine->findObjectOfType<playercontroller>();
    auto* selector = engine->findObjectOfType<weaponselector>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(selector, nullptr);
    GameObject* sentryObject = engine->find("Sentry");
    ASSERT_NE(sentryObject, nullptr);
    // Read as none once the sentry's body is swapped for its corpse.
    Ref<CharacterDamage> sentry = sentryObject->getComponent<CharacterDamage>();
    ASSERT_TRUE(sentry);
    auto* rifle = selector->Weapons[0]->gameObject().getComponent<genericShooter>();
    const Vector3 start = player->transform().position();
    const int carried = rifle->currentammo + rifle->ammo;
    const float coins = engine->profile().getFloat("CoinCollected");
    seconds(12);
    EXPECT_GT(glm::distance(player->transform().position(), start), 2) << "it walked";
    EXPECT_LT(rifle->currentammo + rifle->ammo, carried) << "it fired";
    EXPECT_TRUE(!sentry || sentry->hitPoints < 2) << "the sentry in its line of fire is down";
    EXPECT_GT(GameManager::EnemiesKill, 0);
    EXPECT_GT(GameManager::HeadShots + GameManager::BodyShots, 0);
    EXPECT_GT(engine->profile().getFloat("CoinCollected"), coins) << "hits pay";
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
    expectNoWarnings(log());
}
