// The autoplay bot plays shipped missions of Industrial_map through the controls alone: it
// presses the briefing's start button, walks, aims and kills by its own fire, wrecks vehicles,
// walks onto bomb points before the last kill, and a seed gives one run.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemies/characterdamage.h"
#include "enemies/damage_dealer.h"
#include "frontend/mainmenu.h"
#include "game/autoplay_bot.h"
#include "game/game_statics.h"
#include "kits/npc/npc_attack.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/profile/profile_store.h"
#include "player/healthpickup.h"
#include "player/playercontroller.h"
#include "state/gamemanager.h"

using namespace kestrel;

namespace {

struct Outcome {
    int kills = 0, headShots = 0, bodyShots = 0, bombPoints = 0;
    int playerKills = 0;  // the kills the damage record puts down to the player's own hands
    float coins = 0;
    bool briefingOpen = true;
    bool completed = false;  // the mission controller's completion banner shows
    Vector3 player{0, 0, 0};
    std::vector<Vector3> enemies;  // where each enemy left standing ended
    bool operator==(const Outcome&) const = default;
};

struct Play {
    int mission = 1;  // 0-based, as MainMenu.CurrentLevel holds it
    uint64_t seed = 0;
    int frames = 900;
    bool bot = true;
    bool harmlessEnemies = false;  // soldiers' shots do no damage, so no kill can be theirs
};

// Plays the mission from application start for at most `frames`, ending early once its kill
// target is met (the frame the mission controller enters its celebration).
Outcome play(const Play& how) {
    resetRunState();
    EngineOptions options;
    options.echoLog = false;
    options.seed = how.seed;
    Engine engine(options);
    engine.makeCurrent();
    if (how.bot) engine.input().addSource(std::make_unique<AutoplayBot>(engine));
    MainMenu::CurrentLevel = how.mission;
    Status opened = engine.openScene("Industrial_map");
    EXPECT_TRUE(opened.ok()) << opened.message();
    if (!opened.ok()) return {};
    if (how.harmlessEnemies)
        for (NpcAttack* attack : engine.findObjectsOfType<NpcAttack>(true))
            attack->damage = 0;
    for (int frame = 0; frame < how.frames; frame += 30) {
        engine.runFrames(30);
        if (GameManager::EnemiesToBeKilled > 0 &&
            GameManager::EnemiesKill == GameManager::EnemiesToBeKilled)
            break;
    }
    engine.runFrames(2);  // the controller's frame step after the last kill
    Outcome outcome;
    outcome.kills = GameManager::EnemiesKill;
    outcome.headShots = GameManager::HeadShots;
    outcome.bodyShots = GameManager::BodyShots;
    outcome.bombPoints = GameManager::BoCount;
    outcome.playerKills = DamageRecord::playerKills();
    outcome.coins = engine.profile().getFloat("CoinCollected");
    const GameObject* briefing = engine.find("HUD/Briefing");
    outcome.briefingOpen = briefing && briefing->activeInHierarchy();
    const GameObject* banner = engine.find("MissionHUD/CompleteBanner");
    outcome.completed = banner && banner->activeInHierarchy();
    if (const GameObject* player = engine.findWithTag("Player"))
        outcome.player = player->transform().position();
    for (const char* tag : {"Enemy", "Plane"})
        for (const GameObject* enemy : engine.findAllWithTag(tag))
            outcome.enemies.push_back(enemy->transform().position());
    return outcome;
}

// The Player Yard with the bot playing, its player's hit points set: a small walled yard with a
// guard, two target boards, a health pack and a tower.
struct BotInTheYard {
    Engine engine;
    playercontroller* body = nullptr;

    explicit BotInTheYard(float hitPoints) : engine(quietOptions()) {
        engine.makeCurrent();
        engine.input().addSource(std::make_unique<AutoplayBot>(engine));
        Status opened = engine.openScene("Player Yard");
        EXPECT_TRUE(opened.ok()) << opened.message();
        if (GameObject* player = engine.findWithTag("Player"))
            body = player->getComponent<playercontroller>();
        if (body) body->hitpoints = hitPoints;
    }
    static EngineOptions quietOptions() {
        resetRunState();
        EngineOptions options;
        options.echoLog = false;
        return options;
    }
};

}  // namespace

TEST(AutoplayBot, WinsAMissionByItsOwnFireWhereStandingStillKillsNobody) {
    // Mission 2: four soldiers of one side in the jungle clearing, no civilians.
    const Outcome still = play({.mission = 1, .bot = false});
    EXPECT_EQ(still.kills, 0);
    EXPECT_EQ(still.playerKills, 0);
    EXPECT_TRUE(still.briefingOpen);

    // The soldiers' shots are harmless here, so every kill is the player's.
    const Outcome bot = play({.mission = 1, .harmlessEnemies = true});
    EXPECT_FALSE(bot.briefingOpen) << "the bot presses the briefing's start button";
    EXPECT_EQ(bot.kills, 4);
    EXPECT_EQ(bot.playerKills, 4);
    EXPECT_TRUE(bot.completed);
    EXPECT_GE(bot.headShots + bot.bodyShots, 4);
    EXPECT_GT(bot.coins, 0);
}

// Missions that ask more of the bot than soldiers in the open, each played to its completion
// banner; standing still, the player kills nothing and reaches no bomb point.
TEST(AutoplayBot, CompletesMissionsWithTurretsAndBombPointsByItsOwnHands) {
    struct Case {
        const char* what;
        int mission, kills, bombPoints, frames;
    };
    const Case cases[] = {
        {"the tutorial: three guards, the tutorial's steps pressed through", 0, 3, 0, 900},
        {"two turrets it must wreck from beside, not from on top", 12, 7, 0, 1800},
        {"two bomb points to walk onto before the twelfth kill", 47, 12, 2, 2700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome bot = play({.mission = c.mission, .frames = c.frames});
        EXPECT_TRUE(bot.completed);
        EXPECT_EQ(bot.kills, c.kills);
        EXPECT_GE(bot.playerKills, c.kills) << "the kills are the player's own";
        EXPECT_EQ(bot.bombPoints, c.bombPoints);

        const Outcome still = play({.mission = c.mission, .frames = 600, .bot = false});
        EXPECT_FALSE(still.completed);
        EXPECT_EQ(still.playerKills, 0);
        EXPECT_EQ(still.bombPoints, 0);
    }
}

// In the Player Yard, with a health pack a few metres off: a hurt bot fetches it first, a
// healthy one leaves it for later.
TEST(AutoplayBot, FetchesAHealthPackWhenLowAndOnlyThen) {
    struct Case {
        const char* what;
        float hitPoints;
        bool packTaken;
    };
    for (const Case& c : {Case{"hurt", 300, true}, Case{"healthy", 1000, false}}) {
        SCOPED_TRACE(c.what);
        BotInTheYard yard(c.hitPoints);
        ASSERT_NE(yard.body, nullptr);
        Engine& engine = yard.engine;
        playercontroller* body = yard.body;
        for (NpcAttack* attack : engine.findObjectsOfType<NpcAttack>(true))
            attack->damage = 0;
        engine.runFrames(360);
        EXPECT_EQ(engine.findObjectsOfType<HealthPickup>().empty(), c.packTaken);
        if (c.packTaken) {
            EXPECT_GT(body->hitpoints, c.hitPoints + 6 * body->regen);
        }
    }
}

// In the Player Yard the guard, made too tough to fall, fires at the bot: hit while low, the bot
// gets down (the crouch control is a toggle, so it must end crouched, not merely have pressed);
// hit while healthy, it fights on its feet.
TEST(AutoplayBot, GetsDownWhenHitWhileLow) {
    struct Case {
        const char* what;
        float hitPoints;
        bool crouches;
    };
    for (const Case& c : {Case{"low", 700, true}, Case{"healthy", 1000, false}}) {
        SCOPED_TRACE(c.what);
        BotInTheYard yard(c.hitPoints);
        ASSERT_NE(yard.body, nullptr);
        Engine& engine = yard.engine;
        playercontroller* body = yard.body;
        for (CharacterDamage* guard : engine.findObjectsOfType<CharacterDamage>())
            guard->hitPoints = 1e9f;
        bool hit = false, crouched = false;
        for (int frame = 0; frame < 900 && !(hit && crouched); ++frame) {
            const float before = body->hitpoints;
            engine.runFrames(1);
            hit = hit || body->hitpoints < before;
            crouched = hit && body->crouching;
        }
        EXPECT_TRUE(hit) << "the guard's shots land";
        EXPECT_EQ(crouched, c.crouches);
    }
}

TEST(AutoplayBot, TheSameSeedPlaysTheSameMission) {
    // Mission 16: soldiers, a tank and two turrets, so grenades and vehicles are part of the run.
    const Play how{.mission = 15, .seed = 5, .frames = 900};
    const Outcome first = play(how);
    const Outcome second = play(how);
    EXPECT_GE(first.kills, 1);
    EXPECT_EQ(first.kills, second.kills);
    EXPECT_EQ(first.headShots, second.headShots);
    EXPECT_EQ(first.bodyShots, second.bodyShots);
    EXPECT_EQ(first.coins, second.coins);
    EXPECT_EQ(first.player, second.player);
    EXPECT_EQ(first.enemies, second.enemies);
    EXPECT_EQ(first, second);
}
