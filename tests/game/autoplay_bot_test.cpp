// The autoplay bot plays a shipped mission of Industrial_map through the controls alone: it
// presses the briefing's start button, walks, aims and kills by its own fire, and a seed gives
// one run.

#include <gtest/gtest.h>

#include <memory>

#include "frontend/mainmenu.h"
#include "game/autoplay_bot.h"
#include "game/game_statics.h"
#include "kits/npc/npc_attack.h"
#include "mission/gamemanager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/profile/profile_store.h"

using namespace kestrel;

namespace {

// Mission 2: four soldiers of one side in the jungle clearing, no civilians.
constexpr int kMission = 1;

struct Outcome {
    int kills = 0, headShots = 0, bodyShots = 0;
    float coins = 0;
    bool briefingOpen = true;
    Vector3 player{0, 0, 0};
    bool operator==(const Outcome&) const = default;
};

// Plays the mission from application start for `frames`, with the bot or standing still. With
// `harmlessEnemies` every soldier's shots do no damage, so no kill can be theirs.
Outcome play(uint64_t seed, int frames, bool bot, bool harmlessEnemies = false) {
    resetRunState();
    EngineOptions options;
    options.echoLog = false;
    options.seed = seed;
    Engine engine(options);
    engine.makeCurrent();
    if (bot) engine.input().addSource(std::make_unique<AutoplayBot>(engine));
    MainMenu::CurrentLevel = kMission;
    Status opened = engine.openScene("Industrial_map");
    EXPECT_TRUE(opened.ok()) << opened.message();
    if (!opened.ok()) return {};
    if (harmlessEnemies)
        for (NpcAttack* attack : engine.findObjectsOfType<NpcAttack>(true))
            attack->damage = 0;
    engine.runFrames(frames);
    Outcome outcome;
    outcome.kills = GameManager::EnemiesKill;
    outcome.headShots = GameManager::HeadShots;
    outcome.bodyShots = GameManager::BodyShots;
    outcome.coins = engine.profile().getFloat("CoinCollected");
    const GameObject* briefing = engine.find("HUD/Briefing");
    outcome.briefingOpen = briefing && briefing->activeInHierarchy();
    if (const GameObject* player = engine.findWithTag("Player"))
        outcome.player = player->transform().position();
    return outcome;
}

}  // namespace

TEST(AutoplayBot, WinsAMissionByItsOwnFireWhereStandingStillKillsNobody) {
    const Outcome still = play(0, 900, false);
    EXPECT_EQ(still.kills, 0);
    EXPECT_TRUE(still.briefingOpen);

    // The soldiers' shots are harmless here, so every kill is the player's.
    const Outcome bot = play(0, 900, true, true);
    EXPECT_FALSE(bot.briefingOpen) << "the bot presses the briefing's start button";
    EXPECT_GE(bot.kills, 4);
    EXPECT_GE(bot.headShots + bot.bodyShots, 4);
    EXPECT_GT(bot.coins, 0);
}

TEST(AutoplayBot, TheSameSeedPlaysTheSameMission) {
    const Outcome first = play(5, 600, true);
    const Outcome second = play(5, 600, true);
    EXPECT_GE(first.kills, 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.player.x, second.player.x);
    EXPECT_EQ(first.player.z, second.player.z);
}
