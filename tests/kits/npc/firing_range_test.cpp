// The Firing Range scene from content/: the squads fight, the spawners top up each side
// within their limits, and the counters move; with its timeline the player aims, fires and brings
// the three sentries of the firing lane down, and the dump's tallies say the kills were its own.

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/damage_dealer.h"
#include "kits/npc/npc_fixture.h"
#include "kits/npc/npc_spawner.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "state/gamemanager.h"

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
    auto* spawner = engine->find("Spawner")->getComponent<NpcSpawner>();
    auto* blueSpawner = engine->find("Blue spawner")->getComponent<NpcSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(blueSpawner, nullptr);
    // This watches the squads. The player standing at its start would be beaten in about half
    // a minute and the range would start again, so it is given hit points to outlast the fight.
    auto* player = engine->findObjectOfType<playercontroller>();
    ASSERT_NE(player, nullptr);
    player->maxhitpoints = player->hitpoints = 1e6f;
    // Each squad as it starts; the sentries of the firing lane, red too, are the player's.
    auto live = [&](int faction) {
        int count = 0;
        for (const Ref<NpcBrain>& brain : engine->subsystem<NpcRegistry>().liveNpcs())
            count += brain->combatant && brain->factionNum == faction &&
                     brain->gameObject().name().rfind("Sentry", 0) != 0;
        return count;
    };
    const int redAtStart = live(1), blueAtStart = live(2);
    seconds(40);
    EXPECT_GE(GameManager::EnemiesKill, 4);
    EXPECT_GT(GameManager::HeadShots + GameManager::BodyShots, 0);
    for (NpcSpawner* each : {spawner, blueSpawner}) {
        EXPECT_GT(each->spawnedCount(), 0);
        EXPECT_LE(each->aliveCount(), each->maxAlive);
        EXPECT_LE(each->spawnedCount(), each->totalLimit);
    }
    // Both squads lost soldiers to the other (the dead may be removed already).
    EXPECT_LT(live(1), redAtStart + spawner->spawnedCount());
    EXPECT_LT(live(2), blueAtStart + blueSpawner->spawnedCount());
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
    expectNoWarnings(log());
}

namespace {

std::string contentText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every NpcAttack below `node` deals no damage; a spawner makes `spawned` instead.
void disarm(nlohmann::json& node, const std::string& spawned) {
    if (node.contains("components"))
        for (nlohmann::json& component : node["components"]) {
            if (component["type"] == "NpcAttack") component["fields"]["damage"] = 0.0;
            if (component["type"] == "NpcSpawner") component["fields"]["npcTemplate"] = spawned;
        }
    if (node.contains("children"))
        for (nlohmann::json& child : node["children"])
            disarm(child, spawned);
}

}  // namespace

// The autoplay's 1200 frames: the player's round kills the sentries and the kills are the
// player's firearm's, head shots among them, whether or not the NPCs' guns hurt; a player who
// stands still kills nothing, however much the squads kill each other.
TEST_F(NpcTest, ThePlayersRoundOnTheFiringRangeKillsForThePlayer) {
    struct Case {
        const char* name;
        bool round;         // the autoplay's timeline plays
        bool harmlessNpcs;  // every NPC's gun deals 0 damage (a copy of the scene)
    };
    for (const Case c :
         {Case{"the round", true, false}, Case{"the round, NPCs harmless", true, true},
          Case{"standing still", false, false}}) {
        SCOPED_TRACE(c.name);
        resetRunState();
        engine.reset();  // a fresh engine per case
        EngineOptions options;
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
        engine->makeCurrent();
        engine->profile().setInt("Gunslteded", 0);
        if (c.round) {
            auto round = std::make_unique<ScriptedInput>();
            ASSERT_TRUE(round->addTimelineFile(engine->contentPath("input/autoplay.json"), &log()));
            engine->input().addSource(std::move(round));
        }
        if (c.harmlessNpcs) {
            nlohmann::json soldier =
                nlohmann::json::parse(contentText(engine->contentPath("templates/Soldier.json")));
            disarm(soldier, "HarmlessSoldier");
            ASSERT_TRUE(engine->templates().add("HarmlessSoldier", soldier.dump()).ok());
            nlohmann::json range =
                nlohmann::json::parse(contentText(engine->contentPath("scenes/firing_range.json")));
            for (nlohmann::json& object : range["objects"])
                disarm(object, "HarmlessSoldier");
            ASSERT_TRUE(engine->openSceneText(range.dump(), "firing_range_harmless.json").ok());
        } else {
            ASSERT_TRUE(engine->openScene("Firing Range").ok());
        }
        std::vector<Ref<CharacterDamage>> sentries;
        for (const char* name : {"Sentry", "Sentry 2", "Sentry 3"}) {
            GameObject* sentry = engine->find(name);
            ASSERT_NE(sentry, nullptr) << name;
            sentries.push_back(sentry->getComponent<CharacterDamage>());
        }
        frames(1200);
        const DealerTally& firearm = DamageRecord::of(DamageDealer::PlayerFirearm);
        if (!c.round) {
            EXPECT_EQ(DamageRecord::playerKills(), 0);
            EXPECT_EQ(firearm.hits, 0);
            continue;
        }
        EXPECT_GE(firearm.kills, 3);
        EXPECT_GE(firearm.headShots, 1) << "the far shots go for the head";
        EXPECT_GE(firearm.headShots + firearm.bodyShots, 3) << "three of them soldiers";
        for (const Ref<CharacterDamage>& sentry : sentries)
            EXPECT_TRUE(!sentry || sentry->hitPoints < 2) << "every sentry is down";
        if (c.harmlessNpcs) {
            EXPECT_EQ(DamageRecord::of(DamageDealer::Npc).kills, 0);
        }
        EXPECT_EQ(log().count(LogLevel::Error), 0u);
        expectNoWarnings(log());
    }
}
