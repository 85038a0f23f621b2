// The mission's HUD widgets in the shipped mission scene: the countdown and its time-up flag, the
// coin display and its first-use seeding, the health bar, the completion gift, the late close
// control, the self-hiding start flash, the self-removing skip control and the briefing's two
// scene jumps; and a widget left without its field.

#include <string>

#include "mission/playercontroll.h"
#include "mission_scene.h"
#include "platform/profile/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "player/playercontroller.h"
#include "state/gamemanager.h"

using namespace kestrel;

namespace {

constexpr const char* kCountdown = "MissionHUD/Safe/Gamecontrols/Countdown";
constexpr const char* kCoins = "MissionHUD/Safe/IngameControls/Coins";
constexpr const char* kHealthFill = "MissionHUD/Safe/IngameControls/HealthBar/Fill";
constexpr const char* kComplete = "MissionHUD/Completepenal";
constexpr const char* kBonus = "MissionHUD/Completepenal/Box/Bonus";
// Lies inside the bonus box, which lies inside the completion panel, so it can be seen only while
// both of those are showing.
constexpr const char* kBonusClose = "MissionHUD/Completepenal/Box/Bonus/Close";

class HudWidgets : public MissionSceneTest {
protected:
    // Opens mission 0 with `limit` seconds on the clock; the first frame has not run.
    void openWithTimeLimit(float limit) {
        // The mission has to be opened first: its set-up writes the limit from its own table to
        // _TimeValues and would replace one set earlier.
        ASSERT_NO_FATAL_FAILURE(openMission(0));
        GameManager::_TimeValues = limit;  // the countdown takes it before its first frame
    }
    // The share of the health bar the UI draws, 0..1.
    float drawnFill() {
        // Divides the area a command covers by the area of its full rectangle, so a half-filled
        // bar gives 0.5 whatever its size on screen.
        UiSystem& ui = engine->subsystem<UiSystem>();
        ui.update();
        for (const DrawCommand2D& command : ui.drawList().commands())
            if (command.source == "Fill")
                return ui.drawList().coveredArea(command) /
                       (command.rect.width * command.rect.height);
        // Nothing named "Fill" was drawn. An empty bar must read 0, so the two can't be confused.
        return -1;
    }
};

}  // namespace

TEST_F(HudWidgets, NinetySecondsShowAsOneThirtyThenTimeUpThenNegativeTimes) {
    ASSERT_NO_FATAL_FAILURE(openWithTimeLimit(90));
    frames(1);
    // Minutes are rounded down and seconds up, each on its own: just under 90 seconds leaves 1
    // minute and a little under 30 seconds, shown as 30.
    EXPECT_EQ(text(kCountdown), "1:30");
    EXPECT_FALSE(GameManager::timer);
    engine->runSeconds(30);
    EXPECT_EQ(text(kCountdown), "0:60") << "a hair under a minute: seconds round up, minutes down";
    // Run to the frame that begins at zero or below: the flag rises in that frame, not before.
    while (text(kCountdown) != "-1:00" && engine->time().time() < 100) {
        EXPECT_FALSE(GameManager::timer) << text(kCountdown);
        frames(1);
    }
    EXPECT_FALSE(GameManager::timer) << "this frame began above zero and ended below it";
    // The flag depends on the time left when a frame begins, so it takes one more frame after the
    // text has turned negative.
    frames(1);
    EXPECT_TRUE(GameManager::timer);
    // The continue offer stops the game at time-up; with the controller off it runs on.
    PlayerControll::Instance()->setEnabled(false);
    engine->time().setTimeScale(1);
    engine->runSeconds(5);
    // About five seconds past the limit, -5 / 60 rounds down to -1 minute, while the seconds part
    // is -5, padded to "-05".
    EXPECT_EQ(text(kCountdown), "-1:-05") << "minutes rounded down, seconds keep the sign";
}

TEST_F(HudWidgets, FiftyNinePointSixSecondsShowAsZeroSixty) {
    ASSERT_NO_FATAL_FAILURE(openWithTimeLimit(59.6f));
    frames(1);
    // 59.6 seconds is 0 whole minutes, and the seconds round up to 60 without being carried into
    // the minutes.
    EXPECT_EQ(text(kCountdown), "0:60");
}

TEST_F(HudWidgets, ATimeLimitOfZeroIsUpInTheFirstFrame) {
    ASSERT_NO_FATAL_FAILURE(openWithTimeLimit(0));
    EXPECT_FALSE(GameManager::timer);
    // This frame already begins at zero, so the flag needs no second frame here.
    frames(1);
    EXPECT_TRUE(GameManager::timer);
}

TEST_F(HudWidgets, ThePausedGameHoldsTheCountdown) {
    ASSERT_NO_FATAL_FAILURE(openWithTimeLimit(90));
    frames(1);
    engine->time().setTimeScale(0);
    // One frame under the stopped clock before the text is read, so that it is compared with a
    // text already written during the pause.
    frames(1);
    const std::string held = text(kCountdown);
    engine->runSeconds(20);
    EXPECT_EQ(text(kCountdown), held);
}

TEST_F(HudWidgets, TheFirstCoinDisplayOnAFreshProfileSeedsThreeHundredFifty) {
    engine->profile().deleteAll();
    ASSERT_NO_FATAL_FAILURE(openMission(0));
    frames(1);
    EXPECT_EQ(text(kCoins), "350");
    // The mark that the seeding has been done; a later display finds it and keeps the stored
    // balance.
    EXPECT_EQ(engine->profile().getInt("Coinfirt"), 2);
    // An amount the seeding could not have produced, with a fraction to show that the display does
    // not round it.
    engine->profile().setFloat("CoinCollected", 412.5f);
    ASSERT_NO_FATAL_FAILURE(openMission(0));
    frames(1);
    EXPECT_EQ(text(kCoins), "412.5") << "later displays leave the balance alone";
}

// The widget stores the plain quotient and the drawing limits it to 0..1: 1200 hit points store
// 1.2 but draw a full bar, and -30 store -0.03 but draw nothing.
TEST_F(HudWidgets, TheHealthBarIsTheHitPointsOverAThousand) {
    struct Case {
        float hitpoints, fill, drawn;
    };
    ASSERT_NO_FATAL_FAILURE(openMission(0));
    auto* player = engine->findObjectOfType<playercontroller>();
    // Regeneration would change the hit points during the frame that the bar needs to pick them
    // up.
    player->regen = 0;
    for (Case c : {Case{1000, 1, 1},
                   {1200, 1.2f, 1},
                   {500, 0.5f, 0.5f},
                   {100, 0.1f, 0.1f},
                   {0, 0, 0},
                   {-30, -0.03f, 0}}) {
        SCOPED_TRACE(c.hitpoints);
        player->hitpoints = c.hitpoints;
        frames(1);
        EXPECT_FLOAT_EQ(at(kHealthFill).getComponent<Image>()->fillAmount, c.fill);
        EXPECT_NEAR(drawnFill(), c.drawn, 0.01);
    }
}

TEST_F(HudWidgets, TheCompletionPanelGivesFourHundredCoinsEachTimeItsSceneStartsIt) {
    // Set once, outside the loop: the profile outlasts the scene, so the second round starts from
    // the 1400 the first one left.
    engine->profile().setInt("coins", 1000);
    for (int expected : {1400, 1800}) {
        ASSERT_NO_FATAL_FAILURE(openMission(3));
        frames(1);
        EXPECT_EQ(engine->profile().getInt("coins"), expected - 400) << "not before it is shown";
        at(kComplete).setActive(true);
        frames(1);
        EXPECT_EQ(engine->profile().getInt("coins"), expected);
        // Hidden and shown again within the same scene, which must not pay a second time.
        at(kComplete).setActive(false);
        at(kComplete).setActive(true);
        frames(1);
        EXPECT_EQ(engine->profile().getInt("coins"), expected) << "once per start, not per showing";
    }
}

TEST_F(HudWidgets, TheDoubledRewardOfferComesAfterASecondAndItsCloseControlSixLater) {
    ASSERT_NO_FATAL_FAILURE(openMission(3));
    frames(1);
    at(kComplete).setActive(true);
    // The offer is due at 1 second: 0.9 is too early, and 0.2 more makes 1.1.
    engine->runSeconds(0.9);
    EXPECT_FALSE(shown(kBonus));
    engine->runSeconds(0.2);
    EXPECT_TRUE(shown(kBonus));
    EXPECT_FALSE(shown(kBonusClose));
    engine->time().setTimeScale(0);
    engine->runSeconds(10);
    EXPECT_FALSE(shown(kBonusClose)) << "game time: a stopped game holds it";
    engine->time().setTimeScale(1);
    // The close control is due 6 seconds after the offer. About 0.1 of that had passed before the
    // stop, so 5.8 brings it to 5.9, still short, and 0.3 more to 6.2.
    engine->runSeconds(5.8);
    EXPECT_FALSE(shown(kBonusClose));
    engine->runSeconds(0.3);
    EXPECT_TRUE(shown(kBonusClose));
    at(kBonusClose).getComponent<Button>()->click();
    EXPECT_FALSE(shown(kBonus));
}

TEST_F(HudWidgets, TheStartControlFlashesGoWhichHidesItselfASecondLater) {
    ASSERT_NO_FATAL_FAILURE(openMission(4));
    frames(1);
    at("HUD/Briefing/StartButton").getComponent<Button>()->click();
    EXPECT_TRUE(shown("MissionHUD/StartFlash"));
    engine->runSeconds(0.9);
    EXPECT_TRUE(shown("MissionHUD/StartFlash"));
    // 1.2 seconds since the click, past the one second the flash stays up.
    engine->runSeconds(0.3);
    EXPECT_FALSE(shown("MissionHUD/StartFlash"));
}

TEST_F(HudWidgets, EscapeOnTheBriefingGoesBackToTheStartSceneAndStartOverOpensSceneTwo) {
    ASSERT_NO_FATAL_FAILURE(openMission(4));
    frames(1);
    script->key(next(), Key::Escape);
    frames(2);
    EXPECT_EQ(engine->activeSceneBuildIndex(), 0);

    // The first half left for the start scene, so the mission has to be opened again for the
    // second way out.
    ASSERT_NO_FATAL_FAILURE(openMission(4));
    frames(1);
    // Made at run time, so it is in no scene's own data. The build index alone can't tell a newly
    // loaded scene from one that stayed open; the loss of this object can.
    engine->createObject("Left behind");
    at("HUD/Briefing/StartOver").getComponent<Button>()->click();
    frames(1);
    EXPECT_EQ(engine->activeSceneBuildIndex(), 2);
    EXPECT_EQ(engine->find("Left behind"), nullptr) << "the scene was opened afresh";
}

TEST_F(HudWidgets, EscapeAfterTheBriefingIsPutAwayStaysInTheMission) {
    ASSERT_NO_FATAL_FAILURE(openMission(4));
    frames(1);
    // Starting the mission puts the briefing away, and the key that left the mission in the test
    // above must then do nothing.
    at("HUD/Briefing/StartButton").getComponent<Button>()->click();
    script->key(next(), Key::Escape);
    frames(2);
    EXPECT_EQ(engine->activeScene()->name(), "MissionSetup");
}

TEST_F(HudWidgets, AWidgetWithoutItsFieldSaysSoAtLoadAndTheRestRuns) {
    // Four widgets with none of their fields set. Each warning names the component, its object and
    // what is missing, and two missing fields share one line.
    openScene(R"({"name": "Bare", "objects": [
      {"name": "Clock", "components": [{"type": "timer"}]},
      {"name": "Purse", "components": [{"type": "cointxt"}]},
      {"name": "Bar", "components": [{"type": "PlayerHealth"}]},
      {"name": "Popup", "components": [{"type": "ButtonEnable"}]}]})");
    EXPECT_TRUE(log().contains("timer on \"Clock\": not set: timerLabel", LogLevel::Warning));
    EXPECT_TRUE(log().contains("cointxt on \"Purse\": not set: _CoinText", LogLevel::Warning));
    EXPECT_TRUE(log().contains("PlayerHealth on \"Bar\": not set: HealthImage", LogLevel::Warning));
    EXPECT_TRUE(log().contains("ButtonEnable on \"Popup\": not set: PopUpPanel, CloseButton",
                               LogLevel::Warning));
    // Counted after the load and before the first frame, so a warning repeated by a running widget
    // would raise the number.
    const size_t warnings = log().count(LogLevel::Warning);
    frames(1);
    EXPECT_TRUE(GameManager::timer) << "the countdown still runs (its limit is 0 here)";
    EXPECT_EQ(engine->profile().getFloat("CoinCollected"), 350.0f) << "the seeding still runs";
    // Long enough for what the widgets do later on, not just in their first frame, to run without
    // the missing fields.
    engine->runSeconds(8);
    EXPECT_EQ(log().count(LogLevel::Warning), warnings) << "said once, at load";
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}
