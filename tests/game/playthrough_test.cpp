// The bot plays the game from a cold start, as a new player does: the splash, the main menu, a
// gun bought and selected in the garage, mission 1 from the grid, its completion panel's "Next"
// back to the garage, the gun it bought selected again, and the grid with mission 2 open; the
// kills that won mission 1 are its own, and a player who stands still in the mission gets no
// further than mission 1.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/admanager.h"
#include "enemies/damage_dealer.h"
#include "game/autoplay_bot.h"
#include "game/game_statics.h"
#include "platform/adsdk/ad_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/profile/profile_store.h"
#include "platform/ui/button.h"

using namespace kestrel;

namespace {

// The bot, except that in a mission it leaves every control alone.
class StandsStillInMissions final : public InputSource {
public:
    explicit StandsStillInMissions(Engine& engine) : engine_(engine), bot_(engine) {}
    void poll(const InputFrame& frame, RawInput& into) override {
        const Scene* scene = engine_.activeScene();
        if (!scene || scene->name() != "Industrial_map") bot_.poll(frame, into);
    }

private:
    Engine& engine_;
    AutoplayBot bot_;
};

enum class Player { None, Bot, BotStandingStillInMissions };

struct Outcome {
    bool ended = false;  // the bot saw what it came for and ended the run
    int frames = 0;
    std::string scene;
    int missionsOpen = 0;  // "FPlevels"
    bool gunBought = false;
    int gunBoughtByTheBot = -1;    // as it says
    int gunChosen = 0;             // "Gunslteded" as the run ended
    bool mission2Answers = false;  // on the grid as the run ended
    int playerKills = 0;
};

Outcome playthrough(Player player, int mostFrames) {
    resetRunState();
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);  // a fresh, in-memory profile
    engine.makeCurrent();
    const AutoplayBot* bot = nullptr;
    if (player == Player::Bot) {
        auto playing = std::make_unique<AutoplayBot>(engine);
        bot = playing.get();
        engine.input().addSource(std::move(playing));
    }
    if (player == Player::BotStandingStillInMissions)
        engine.input().addSource(std::make_unique<StandsStillInMissions>(engine));
    Status opened = engine.openScene("Splash");
    EXPECT_TRUE(opened.ok()) << opened.message();
    if (!opened.ok()) return {};
    Outcome outcome;
    while (outcome.frames < mostFrames && !engine.quitRequested()) {
        engine.runFrames(30);
        outcome.frames += 30;
    }
    outcome.ended = engine.quitRequested();
    outcome.scene = engine.activeScene() ? engine.activeScene()->name() : "";
    ProfileStore& profile = engine.profile();
    outcome.missionsOpen = profile.getInt("FPlevels");
    outcome.gunChosen = profile.getInt("Gunslteded");
    if (bot) outcome.gunBoughtByTheBot = bot->frontEnd().gunBought();
    // Guns 0, 5 and 10 are every player's; another one owned was bought.
    for (int gun = 1; gun < 15; ++gun)
        if (gun != 5 && gun != 10 && profile.getInt("Gun" + std::to_string(gun)) == 1)
            outcome.gunBought = true;
    engine.forEachObject(
        [&](GameObject& object) {
            if (object.name() == "Mission 2")
                if (const auto* button = object.getComponent<Button>())
                    outcome.mission2Answers = button->interactable;
        },
        false);
    outcome.playerKills = DamageRecord::playerKills();
    return outcome;
}

}  // namespace

TEST(Playthrough, FromTheSplashToMission2UnlockedByTheBotsOwnKills) {
    const Outcome bot = playthrough(Player::Bot, 6000);
    EXPECT_TRUE(bot.ended) << "still in " << bot.scene << " after " << bot.frames << " frames";
    EXPECT_EQ(bot.scene, "MainMenu");
    EXPECT_TRUE(bot.gunBought);
    // Back in the garage it selected the gun it bought, not the first one.
    EXPECT_GT(bot.gunBoughtByTheBot, 0);
    EXPECT_EQ(bot.gunChosen, bot.gunBoughtByTheBot);
    EXPECT_EQ(bot.missionsOpen, 1);
    EXPECT_TRUE(bot.mission2Answers);
    EXPECT_GT(bot.playerKills, 0);

    // Standing still in the mission, it gets there and no further, for as long again.
    const Outcome still = playthrough(Player::BotStandingStillInMissions, bot.frames);
    EXPECT_FALSE(still.ended);
    EXPECT_EQ(still.scene, "Industrial_map");
    EXPECT_TRUE(still.gunBought);
    EXPECT_EQ(still.missionsOpen, 0);
    EXPECT_EQ(still.playerKills, 0);

    // With nobody at the controls the menu waits on its main screen.
    const Outcome nobody = playthrough(Player::None, 1200);
    EXPECT_EQ(nobody.scene, "MainMenu");
    EXPECT_FALSE(nobody.gunBought);
    EXPECT_EQ(nobody.missionsOpen, 0);
}

// In a window nobody but the player closes a full-screen ad: over the menu, the bot waits for the
// interstitial's close control and presses it, as a player does, and goes on.
TEST(Playthrough, TheBotClosesAnInterstitialOverTheMenuWithItsCloseControl) {
    for (bool bot : {true, false}) {
        SCOPED_TRACE(bot ? "the bot" : "nobody");
        resetRunState();
        EngineOptions options;
        options.echoLog = false;
        Engine engine(options);
        engine.makeCurrent();
        std::string error;
        const auto ads = parseAdsOption("latency=0.1s,countdown=1s,viewer=player", error);
        ASSERT_TRUE(ads) << error;
        engine.subsystem<AdSdk>().configure(*ads);
        const AutoplayBot* player = nullptr;
        if (bot) {
            auto playing = std::make_unique<AutoplayBot>(engine);
            player = playing.get();
            engine.input().addSource(std::move(playing));
        }
        ASSERT_TRUE(engine.openScene("MainMenu").ok());
        // Asked for until one is loaded and shown.
        for (int ask = 0; ask < 4 && !engine.subsystem<AdSdk>().fullScreenShowing(); ++ask) {
            AdManager::Instance()->ShowSequence(0);
            engine.runFrames(30);
        }
        ASSERT_TRUE(engine.subsystem<AdSdk>().fullScreenShowing());
        engine.runSeconds(2.5);
        EXPECT_EQ(engine.subsystem<AdSdk>().fullScreenShowing(), !bot);
        if (player) EXPECT_GE(player->frontEnd().reached(), AutoplayMenu::Step::Garage);
    }
}
