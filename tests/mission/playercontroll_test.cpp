// The mission controller in the shipped mission scene: the kill counter, completion and its
// celebration by map, the bomb rule, the continue offer, the result panels and their figures,
// unlocking the next mission, the panels' click names, the rewarded videos through the ad
// manager (and every other step with none), and a scene that leaves panel fields unset.

#include "mission/playercontroll.h"

#include <string>
#include <vector>

#include "ads/admanager.h"
#include "mission_scene.h"
#include "platform/core/reflection.h"
#include "platform/profile/profile_store.h"
#include "platform/ui/button.h"
#include "player/playercontroller.h"
#include "state/gamemanager.h"
#include "state/maingameinfo.h"
#include "support/recording_ads.h"

using namespace kestrel;

namespace {

// What the mission showed as an ad was asked for.
struct MissionMoment {
    // Filled in at the moment of each ad request by the function passed in addAds(), so a test can
    // tell what was on screen when the ad was asked for, not after the click had finished.
    bool pausePanelShown = false;
    float timeScale = 0;
};
using ListeningAds = RecordingAds<MissionMoment>;

using Names = std::vector<std::string>;

// These paths go to object(), which compares names exactly from a root of the scene down, so the
// spelling here has to match the scene's objects, odd spellings included.
constexpr const char* kBanner = "MissionHUD/CompleteBanner";
constexpr const char* kSkip = "MissionHUD/SkipButton";
constexpr const char* kOffer = "MissionHUD/ExtraHealthPenal";
constexpr const char* kFail = "MissionHUD/FailPenal";
constexpr const char* kComplete = "MissionHUD/Completepenal";
constexpr const char* kPause = "MissionHUD/PausePenal";
constexpr const char* kLoading = "MissionHUD/LoadingPenal";
constexpr const char* kGameControls = "MissionHUD/Safe/Gamecontrols";
constexpr const char* kIngameControls = "MissionHUD/Safe/IngameControls";
constexpr const char* kCounter = "MissionHUD/Safe/Gamecontrols/KillCounter/Count";
// The order is the index that celebrating() reports and CelebrationCase expects: 0 industrial, 1
// jungle, 2 snow.
constexpr const char* kCelebrations[] = {"MissionHUD/Celebration Industrial",
                                         "MissionHUD/Celebration Jungle",
                                         "MissionHUD/Celebration Snow"};

// Plays a mission through its controller. start() leaves the briefing dismissed, the game controls
// shown and the player's regeneration off; tests then set the static counters and flags of
// GameManager, run a frame and look at which panels are shown.
class MissionController : public MissionSceneTest {
protected:
    // Opens `mission` and runs its first frame; call with ASSERT_NO_FATAL_FAILURE.
    void start(int mission) {
        // An ASSERT inside a called function only returns from that function, so the wrapper is
        // needed to stop here too when the scene did not open.
        ASSERT_NO_FATAL_FAILURE(openMission(mission));
        controller = PlayerControll::Instance();
        ASSERT_NE(controller, nullptr);
        player = engine->findObjectOfType<playercontroller>();
        ASSERT_NE(player, nullptr);
        player->regen = 0;  // hit points stay where a test puts them
        frames(1);
        // The briefing's start control starts the mission and shows the game controls.
        at("HUD/Briefing/StartButton").getComponent<Button>()->click();
        ASSERT_TRUE(shown(kGameControls));
    }
    ListeningAds& addAds() {
        // The function runs on each request the recorder takes. It looks the panel up with find
        // and not with object(), because object() would return the panel even while it is hidden.
        return ListeningAds::addTo(*engine, [](Engine& e) {
            return MissionMoment{e.find("MissionHUD/PausePenal") != nullptr, e.time().timeScale()};
        });
    }
    // Which celebration objects are shown, by index.
    std::vector<int> celebrating() const {
        // Indices come out in ascending order, so a test can compare the result with a literal
        // list; an empty list means no celebration is shown.
        std::vector<int> on;
        for (int i = 0; i < 3; ++i)
            if (shown(kCelebrations[i])) on.push_back(i);
        return on;
    }
    // The tests run at least one frame between whatever changes the time scale and reading it
    // here; keep that gap in new checks.
    float timeScale() { return engine->time().timeScale(); }

    // Both pointers belong to the scene that start() opened. start() takes them afresh, and a test
    // that reloads the scene by itself must do the same before using them.
    PlayerControll* controller = nullptr;
    playercontroller* player = nullptr;
};

struct CelebrationCase {
    int mission;
    std::vector<int> celebration;  // 0 industrial, 1 jungle, 2 snow; empty: none
};

}  // namespace

TEST_F(MissionController, TheTenthKillCompletesWithTheMapsCelebrationAndTheSkipControl) {
    // Each row is a mission and the celebration its map gets. Missions 24, 31 and 47 get none, yet
    // their banner and skip control are still expected at the usual times.
    const CelebrationCase cases[] = {
        {0, {0}},  {1, {1}},  {2, {2}},  {3, {0}}, {13, {1}}, {14, {1}}, {12, {2}},
        {27, {0}}, {29, {1}}, {30, {2}}, {24, {}}, {31, {}},  {47, {}},
    };
    for (const CelebrationCase& c : cases) {
        SCOPED_TRACE(c.mission);
        ASSERT_NO_FATAL_FAILURE(start(c.mission));
        // Set after start(), because the opened mission has a target of its own, such as 3 for
        // mission 0.
        GameManager::EnemiesToBeKilled = 10;
        frames(1);
        // The case before left the kill count at 10, so a 0 here also shows that opening a mission
        // clears it.
        EXPECT_EQ(text(kCounter), "0/10");
        GameManager::EnemiesKill = 9;
        frames(1);
        EXPECT_EQ(text(kCounter), "9/10");
        EXPECT_FALSE(shown(kBanner));
        GameManager::EnemiesKill = 10;
        frames(1);
        EXPECT_EQ(text(kCounter), "10/10");
        EXPECT_TRUE(shown(kBanner)) << "the banner comes in the frame the tenth kill counts";
        EXPECT_FALSE(shown(kGameControls));
        EXPECT_FALSE(shown(kIngameControls));
        // The banner is immediate but the celebration is delayed: nothing yet in the completing
        // frame, something by 2.1 s.
        EXPECT_EQ(celebrating(), std::vector<int>{});
        engine->runSeconds(2.1);
        EXPECT_EQ(celebrating(), c.celebration);
        EXPECT_FALSE(shown(kSkip));
        // 2.1 s and 5 s make 7.1 s since the target was met, just past the skip control's 7 s.
        engine->runSeconds(5);
        EXPECT_TRUE(shown(kSkip)) << "the skip control 7 s after the target was met";
        EXPECT_FALSE(shown(kComplete)) << "only the skip control finishes the mission";
    }
}

TEST_F(MissionController, AnEleventhKillEndsTheCompletionTestButWhatIsScheduledStillRuns) {
    ASSERT_NO_FATAL_FAILURE(start(1));
    GameManager::EnemiesToBeKilled = 10;
    GameManager::EnemiesKill = 10;
    frames(1);
    // Completion holds only while kills equal the target. At 11 of 10 it no longer does, so a
    // banner switched off by hand stays off, whereas at 10 of 10 it would be shown again in the
    // next frame.
    GameManager::EnemiesKill = 11;
    at(kBanner).setActive(false);
    frames(5);
    EXPECT_FALSE(shown(kBanner)) << "no longer refreshed";
    EXPECT_EQ(text(kCounter), "11/10");
    // The celebration and the skip control were scheduled by the single frame at 10 of 10, and
    // they must arrive although the count has moved on since.
    engine->runSeconds(7.1);
    EXPECT_EQ(celebrating(), std::vector<int>{1});
    EXPECT_TRUE(shown(kSkip));
}

TEST_F(MissionController, AMissionWithNoKillsToMakeCompletesInItsFirstFrame) {
    // openMission() and not start(), since start() runs a frame with the mission's own target. The
    // zero has to be in place before the first frame, where 0 kills of 0 already count as
    // complete.
    ASSERT_NO_FATAL_FAILURE(openMission(4));
    GameManager::EnemiesToBeKilled = 0;
    frames(1);
    EXPECT_TRUE(shown(kBanner));
}

TEST_F(MissionController, TheBombMissionCompletesOnlyWithBothBombPoints) {
    struct Case {
        int bombPoints;
        bool completes;
    };
    for (Case c : {Case{1, false}, {0, false}, {2, true}}) {
        SCOPED_TRACE(c.bombPoints);
        // The bomb rule follows this profile value and not the mission opened: 47 turns it on
        // while mission 9 is played, and 46 below leaves it off for the same mission.
        engine->profile().setInt("Levelnumber", 47);
        ASSERT_NO_FATAL_FAILURE(start(9));
        GameManager::BoCount = c.bombPoints;
        GameManager::EnemiesKill = GameManager::EnemiesToBeKilled;
        // Written after start(), which zeroes the collected coins; set earlier, the failure panel
        // would show 0 and not 250.
        engine->profile().setFloat("CoinCollectedEnm", 250);
        GameManager::HeadShots = 2;
        GameManager::BodyShots = 5;
        frames(1);
        // The kills are all made in each case, so the bomb points alone decide: 0 or 1 gives the
        // failure panel, 2 gives the banner, and the two are not shown together.
        EXPECT_EQ(shown(kBanner), c.completes);
        EXPECT_EQ(shown(kFail), !c.completes);
        EXPECT_FALSE(shown(kGameControls));
        EXPECT_FALSE(shown(kIngameControls));
        frames(1);
        EXPECT_EQ(timeScale(), 1.0f) << "the bomb failure leaves the game running";
        if (!c.completes) {
            EXPECT_EQ(text("MissionHUD/FailPenal/Box/Reason"), "You did not difuse the bomb");
            EXPECT_EQ(text("MissionHUD/FailPenal/Box/FailCoins"), "250");
            EXPECT_EQ(text("MissionHUD/FailPenal/Box/FailBodyShots"), "5");
            EXPECT_EQ(text("MissionHUD/FailPenal/Box/FailHeadShots"), "2");
        }
    }
    engine->profile().setInt("Levelnumber", 46);  // any other mission: the bombs do not count
    ASSERT_NO_FATAL_FAILURE(start(9));
    GameManager::EnemiesKill = GameManager::EnemiesToBeKilled;
    frames(1);
    EXPECT_TRUE(shown(kBanner));
}

TEST_F(MissionController, TheSkipControlFinishesWithTheFiguresAndTakesItselfAway) {
    // Finishing moves "FPlevels" on only in this mode, so the check for 3 after mission 2 depends
    // on it.
    engine->profile().setString("GameMode", "FirstPerson");
    ASSERT_NO_FATAL_FAILURE(start(2));
    EXPECT_EQ(engine->profile().getFloat("CoinCollectedEnm"), 0.0f)
        << "zeroed as the mission starts";
    GameManager::EnemiesKill = GameManager::EnemiesToBeKilled;
    engine->runSeconds(7.2);
    ASSERT_TRUE(shown(kSkip));
    // The figures change after the target was met and just before the click, so the panel has to
    // read them when the mission is finished. The half coin shows that the fraction is kept in the
    // text.
    engine->profile().setFloat("CoinCollectedEnm", 12.5f);
    GameManager::BodyShots = 3;
    GameManager::HeadShots = 4;
    // No frame runs between this click and the checks below, so hiding the banner, filling the
    // panel and storing the progress must all happen within the click itself.
    at(kSkip).getComponent<Button>()->click();
    EXPECT_FALSE(shown(kBanner));
    EXPECT_EQ(celebrating(), std::vector<int>{});
    EXPECT_TRUE(shown(kComplete));
    EXPECT_FALSE(shown(kGameControls));
    EXPECT_FALSE(shown(kIngameControls));
    EXPECT_EQ(text("MissionHUD/Completepenal/Box/CompleteCoins"), "12.5");
    EXPECT_EQ(text("MissionHUD/Completepenal/Box/CompleteBodyShots"), "3");
    EXPECT_EQ(text("MissionHUD/Completepenal/Box/CompleteHeadShots"), "4");
    EXPECT_EQ(engine->profile().getInt("FPlevels"), 3);
    EXPECT_EQ(engine->input().cursorLock(), CursorLockMode::Locked);
    EXPECT_TRUE(engine->input().cursorVisible());
    frames(1);
    // object() finds hidden objects too, so null means the control was removed and not just
    // switched off. The removal is looked for a frame after the click.
    EXPECT_EQ(object(kSkip), nullptr) << "the skip control is gone, so it cannot come back";
    EXPECT_TRUE(shown(kBanner)) << "the completion test still holds beside the panel";
    EXPECT_TRUE(shown(kComplete));
}

TEST_F(MissionController, FinishingOpensTheNextMissionOnceAndOnlyInFirstPerson) {
    struct Case {
        const char* mode;
        int reached;  // "FPlevels" before
        int mission;
        int after;
    };
    // The stored level becomes mission + 1 only when the mode is exactly "FirstPerson" and the
    // stored level is not already past the mission. 5 reached and mission 5 gives 6; 9 reached
    // stays 9; 0 reached and mission 47 gives 48. An empty or lower-case mode changes nothing.
    const Case cases[] = {
        {"FirstPerson", 5, 5, 6},
        {"FirstPerson", 6, 5, 6},
        {"FirstPerson", 9, 5, 9},
        {"FirstPerson", 0, 47, 48},
        {"", 5, 5, 5},
        {"firstperson", 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.mission));
        engine->profile().setString("GameMode", c.mode);
        engine->profile().setInt("FPlevels", c.reached);
        ASSERT_NO_FATAL_FAILURE(start(c.mission));
        controller->GameFinish();
        EXPECT_EQ(engine->profile().getInt("FPlevels"), c.after);
    }
    // Mission 5 finished twice: the second time it is below the furthest reached.
    engine->profile().setString("GameMode", "FirstPerson");
    engine->profile().setInt("FPlevels", 5);
    ASSERT_NO_FATAL_FAILURE(start(5));
    controller->GameFinish();
    // The first finish raised the level from 5 to 6. Mission 5 is now below it, so this one must
    // leave 6 and not count up to 7.
    controller->GameFinish();
    EXPECT_EQ(engine->profile().getInt("FPlevels"), 6);
}

TEST_F(MissionController, TheContinueOfferOpensBelowFifteenHitPointsOnAForbiddenHitOrTimeUp) {
    struct Case {
        const char* what;
        float hitpoints;
        bool peopleKill, timeUp;
        bool opens;
    };
    // The limit is strict: 15 hit points keep the offer shut and 14.9 open it. The two flag rows
    // use 1000 hit points so that the flag alone can be the cause.
    const Case cases[] = {
        {"15 hit points", 15, false, false, false}, {"14.9 hit points", 14.9f, false, false, true},
        {"forbidden hit", 1000, true, false, true}, {"time up", 1000, false, true, true},
        {"full health", 1000, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(start(3));
        player->hitpoints = c.hitpoints;
        GameManager::PeopleKill = c.peopleKill;
        GameManager::timer = c.timeUp;
        frames(1);
        EXPECT_EQ(shown(kOffer), c.opens);
        // The offer opens in the frame that sees the condition; the stopped time is checked one
        // frame later.
        frames(1);
        EXPECT_EQ(timeScale(), c.opens ? 0.0f : 1.0f);
        // These are static and do not go away with the scene, so a flag left set could open the
        // offer in the next case.
        GameManager::PeopleKill = GameManager::timer = false;
    }
}

TEST_F(MissionController, TheExtraHealthVideoHealsAndResumesUnlessThePlayerIsAlreadyDown) {
    ASSERT_NO_FATAL_FAILURE(start(3));
    player->hitpoints = 14;
    frames(1);
    ASSERT_TRUE(shown(kOffer));
    controller->RewardXHealth();
    // 14 hit points and the 800 of the reward make 814, well clear of the limit of 15, so the
    // offer stays shut in the frames that follow.
    EXPECT_EQ(player->hitpoints, 814.0f);
    EXPECT_FALSE(shown(kOffer));
    frames(2);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(shown(kOffer));

    player->hitpoints = 0.5f;  // a heal is refused below 1 hit point: the offer comes straight back
    frames(1);
    controller->RewardXHealth();
    EXPECT_EQ(player->hitpoints, 0.5f);
    frames(1);
    EXPECT_TRUE(shown(kOffer));
    frames(1);
    EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(MissionController, DecliningTheOfferFailsTheMissionAndTheArmedOfferKeepsReopening) {
    ASSERT_NO_FATAL_FAILURE(start(3));
    // Below the limit and with regeneration off, the condition for the offer holds for the rest of
    // the test, which is what brings the offer back at the end.
    player->hitpoints = 5;
    GameManager::HeadShots = 1;
    frames(1);
    at("MissionHUD/ExtraHealthPenal/Box/Decline").getComponent<Button>()->click();
    EXPECT_FALSE(shown(kOffer));
    EXPECT_TRUE(shown(kFail));
    EXPECT_FALSE(shown(kGameControls));
    EXPECT_EQ(text("MissionHUD/FailPenal/Box/FailHeadShots"), "1");
    // start() zeroed the coins and none were added, while the head shot set above does reach the
    // panel.
    EXPECT_EQ(text("MissionHUD/FailPenal/Box/FailCoins"), "0");
    EXPECT_EQ(text("MissionHUD/FailPenal/Box/Reason"), "The enemy held out")
        << "the reason line keeps its scene text";
    EXPECT_EQ(engine->input().cursorLock(), CursorLockMode::Locked);
    frames(1);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(shown(kOffer)) << "the condition still holds, and nothing disarmed the offer";
}

TEST_F(MissionController, PauseShowsTheBannerThenAsksForTheMissionAdThenStopsTime) {
    ASSERT_NO_FATAL_FAILURE(start(6));
    // Added after the mission has started, so the recorder holds only the requests made from here
    // on.
    ListeningAds& ads = addAds();
    controller->OnButtonClick("Pause");
    ASSERT_EQ(ads.calls(), (Names{"ShowAdmobBannerRectangle", "ShowSequence 1"}));
    // Each request carries its own snapshot, so this proves the order within one click: the panel
    // is up before the first ad call, and time still runs at the last one.
    for (const ListeningAds::Request& request : ads.requests) {
        EXPECT_TRUE(request.seen.pausePanelShown) << request.call;
        EXPECT_EQ(request.seen.timeScale, 1.0f) << request.call << ": time stops last";
    }
    EXPECT_TRUE(shown(kPause));
    EXPECT_FALSE(shown(kGameControls));
    EXPECT_FALSE(shown(kIngameControls));
    EXPECT_EQ(engine->input().cursorLock(), CursorLockMode::Locked);
    frames(1);
    EXPECT_EQ(timeScale(), 0.0f);

    // Set so that Resume has something to clear. No frame runs before the click, so the controller
    // does not get to open the continue offer on it.
    GameManager::timer = true;
    ads.requests.clear();
    controller->OnButtonClick("Resume");
    EXPECT_EQ(ads.calls(), Names{"HideAdmobBannerRectangle"});
    EXPECT_FALSE(shown(kPause));
    EXPECT_TRUE(shown(kGameControls));
    EXPECT_TRUE(shown(kIngameControls));
    EXPECT_FALSE(GameManager::timer);
    frames(1);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(MissionController, WithNoAdManagerEveryOtherStepStillRuns) {
    ASSERT_NO_FATAL_FAILURE(start(6));
    // The point of the test rests on this: with a manager left in place, the calls below would not
    // go through the path without ads.
    ASSERT_EQ(AdManager::Instance(), nullptr);
    controller->OnButtonClick("Pause");
    EXPECT_TRUE(shown(kPause));
    frames(1);
    EXPECT_EQ(timeScale(), 0.0f);
    controller->OnButtonClick("Resume");
    frames(1);
    EXPECT_EQ(timeScale(), 1.0f);
    // The kind of reward is stored even though no video can be shown, so storing it must not
    // depend on the manager.
    controller->XReward();
    EXPECT_EQ(engine->profile().getString("RewardType"), "XReward");
    controller->XHealth();
    EXPECT_EQ(engine->profile().getString("RewardType"), "HealthIncrease");
}

TEST_F(MissionController, TheRewardedVideosAreAskedForByKindAndPaidOut) {
    ASSERT_NO_FATAL_FAILURE(start(6));
    ListeningAds& ads = addAds();
    EXPECT_EQ(AdManager::Instance(), &ads);
    // The two video buttons sit on panels that play would not show together, so the panels are
    // switched on by hand.
    at(kComplete).setActive(true);
    at("MissionHUD/Completepenal/Box/Bonus").setActive(true);
    at(kOffer).setActive(true);
    at("MissionHUD/Completepenal/Box/Bonus/Double").getComponent<Button>()->click();
    EXPECT_EQ(engine->profile().getString("RewardType"), "XReward");
    at("MissionHUD/ExtraHealthPenal/Box/Watch").getComponent<Button>()->click();
    EXPECT_EQ(engine->profile().getString("RewardType"), "HealthIncrease");
    // Both videos use the same sequence, 2, where pausing uses 1. Only the stored "RewardType"
    // tells them apart, hence the check after each click.
    EXPECT_EQ(ads.calls(), (Names{"ShowSequence 2", "ShowSequence 2"}));

    engine->profile().setInt("coins", 100);
    controller->RewardXReward();
    // 100 coins and a reward of 800 make 900.
    EXPECT_EQ(engine->profile().getInt("coins"), 900);
    EXPECT_TRUE(shown(kComplete));
}

TEST_F(MissionController, SceneChangingClicksClearTheFlagsAndLoadTheirScene) {
    struct Case {
        const char* click;
        int nextLevelPlay;  // -1: not written
        int scene;          // build index loaded
        bool clearsPeopleKill, clearsFired;
    };
    const int here = buildIndex("MissionSetup");
    const int menu = buildIndex("MainMenu");
    // Exit is the odd one out: it loads the scene one build index before this one, shows no
    // loading panel and clears no flags. Restart is the only click that also clears isFired.
    const Case cases[] = {
        {"Home", 0, menu, true, false},
        {"Next", 1, menu, true, false},
        {"Restart", -1, here, true, true},
        {"Exit", -1, here - 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        ASSERT_NO_FATAL_FAILURE(start(8));
        ASSERT_EQ(engine->activeSceneBuildIndex(), here);
        // No click writes a 7, so finding it afterwards means the value was left alone.
        engine->profile().setInt("nextlevelplay", 7);
        GameManager::PeopleKill = GameManager::timer = true;
        GlobalInfo::MainGameInfo::isFired = true;
        // Pausing asks for time to stop, so the scale of 1 checked after the load is not merely
        // the value the mission started with.
        controller->OnButtonClick("Pause");
        controller->OnButtonClick(c.click);
        EXPECT_EQ(engine->profile().getInt("nextlevelplay"),
                  c.nextLevelPlay < 0 ? 7 : c.nextLevelPlay);
        EXPECT_EQ(GameManager::PeopleKill, !c.clearsPeopleKill);
        EXPECT_EQ(GameManager::timer, !c.clearsPeopleKill) << "cleared along with PeopleKill";
        EXPECT_EQ(GlobalInfo::MainGameInfo::isFired, !c.clearsFired);
        EXPECT_EQ(shown(kLoading), std::string(c.click) != "Exit");
        EXPECT_EQ(engine->activeSceneBuildIndex(), here) << "the load applies next frame";
        frames(1);
        EXPECT_EQ(engine->activeSceneBuildIndex(), c.scene);
        if (std::string(c.click) != "Exit") {
            EXPECT_EQ(timeScale(), 1.0f);
        }
        // Exit leaves all three flags set and they are static, so they are reset by hand before
        // the next case.
        GameManager::PeopleKill = GameManager::timer = false;
        GlobalInfo::MainGameInfo::isFired = false;
    }
}

TEST_F(MissionController, ARestartedMissionArmsTheOfferAgain) {
    ASSERT_NO_FATAL_FAILURE(start(8));
    controller->OnButtonClick("Restart");
    frames(1);
    // The frame above applied the restart. The pointers from start() refer to the scene that was
    // left, so both are looked up again, and the new player needs its regeneration turned off as
    // well.
    controller = PlayerControll::Instance();
    player = engine->findObjectOfType<playercontroller>();
    ASSERT_NE(player, nullptr);
    player->regen = 0;
    player->hitpoints = 10;
    frames(1);
    EXPECT_TRUE(shown(kOffer));
}

TEST_F(MissionController, AnUnknownClickNameChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(start(8));
    // Both flags are set on purpose: an unknown name must not clear them as Resume or Home would.
    // They also open the continue offer in the first frame, which is why it is the one panel
    // expected in the loop.
    GameManager::timer = true;
    GameManager::PeopleKill = true;
    engine->profile().setInt("nextlevelplay", 7);
    // Near misses in case and spacing, and an empty name: a click name has to match exactly, with
    // no trimming.
    for (const char* name : {"pause", "PAUSE", "Quit", "", " Home", "Resume "}) {
        SCOPED_TRACE(name);
        controller->OnButtonClick(name);
        frames(1);
        for (const char* path : {kPause, kFail, kComplete, kLoading, kOffer})
            EXPECT_EQ(shown(path), std::string(path) == kOffer) << path;
        EXPECT_TRUE(shown(kGameControls));
        EXPECT_EQ(engine->profile().getInt("nextlevelplay"), 7);
        EXPECT_TRUE(GameManager::timer);
        EXPECT_EQ(engine->activeScene()->name(), "MissionSetup");
    }
}

TEST_F(MissionController, TheControlsComeBackWithTheGamesTime) {
    ASSERT_NO_FATAL_FAILURE(start(8));
    controller->OnButtonClick("Pause");
    frames(1);
    controller->ClickBtnDisplay();
    EXPECT_TRUE(shown(kGameControls));
    EXPECT_TRUE(shown(kIngameControls));
    frames(1);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(MissionController, ThePauseControlAnswersATouch) {
    ASSERT_NO_FATAL_FAILURE(start(8));
    // Its centre is 150 px right of the middle and 52 px from the top of a 1280 x 720 screen.
    script->touch(next(), 640 + 150, 720 - 52, ScriptedInput::For::frames(2));
    // The touch lands at (790, 668), with y counted from the bottom, and lasts two of these
    // frames. The other two leave room for the release to press the control and for time to stop.
    frames(4);
    EXPECT_TRUE(shown(kPause));
    EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(MissionController, StartsTheMissionAtFullSpeedWithNoCoinsYet) {
    // Leftovers such as a paused and unfinished mission would leave: stopped time and 600 coins.
    // Both are set before start(), so the mission's own start has to undo them.
    engine->time().setTimeScale(0);
    engine->profile().setFloat("CoinCollectedEnm", 600);
    ASSERT_NO_FATAL_FAILURE(start(0));
    EXPECT_EQ(engine->profile().getFloat("CoinCollectedEnm"), 0.0f);
    frames(1);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(MissionController, InstanceIsTheScenesControllerAndNoneOutsideAMission) {
    openScene(R"({"name": "Empty", "objects": [{"name": "Thing"}]})");
    EXPECT_EQ(PlayerControll::Instance(), nullptr);
    ASSERT_NO_FATAL_FAILURE(start(0));
    EXPECT_EQ(PlayerControll::Instance(), engine->findObjectOfType<PlayerControll>());
}

TEST_F(MissionController, PanelFieldsLeftUnsetAreNamedOnceAtLoadAndTheOtherStepsRun) {
    openScene(R"({"name": "Bare", "objects": [
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "Count", "components": [{"type": "Text"}]},
      {"name": "Banner", "active": false},
      {"name": "Control", "components": [{"type": "PlayerControll", "fields": {
        "EnemyCountText": {"ref": "Count"}, "levelCompleteText": {"ref": "Banner"}}}]}]})");
    // The log is filtered by the message's beginning, so the count of 1 below means that one line
    // names all the unset fields, not one line for each.
    std::vector<std::string> lines;
    for (const auto& line : log().lines())
        if (line.text.find("PlayerControll on \"Control\": not set:") != std::string::npos)
            lines.push_back(line.text);
    ASSERT_EQ(lines.size(), 1u);
    for (const char* field : {"PausePenal", "FailPenal", "Completepenal", "DanceObjects",
                              "SkipButton", "_FailReasionText", "ExtraHealthPenal"})
        EXPECT_NE(lines[0].find(field), std::string::npos) << field;
    // A field the scene does set must not be listed, or the message would mislead whoever repairs
    // the scene.
    EXPECT_EQ(lines[0].find("EnemyCountText"), std::string::npos);
    GameManager::EnemiesToBeKilled = 2;
    frames(1);
    PlayerControll* bare = PlayerControll::Instance();
    EXPECT_EQ(engine->find("Count")->getComponent<Text>()->text, "0/2");
    // Pause, finish and fail each touch panel fields that are unset here. Time must still stop
    // afterwards, which shows that a missing panel does not cut the remaining steps short.
    bare->OnButtonClick("Pause");
    bare->GameFinish();
    bare->Levelfailed();
    frames(1);
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    // Time has to run again before the 8 s below, or the delayed celebration and skip control
    // would not come due and their unset fields would go untested.
    bare->OnButtonClick("Resume");
    GameManager::EnemiesKill = 2;
    frames(1);
    // Banner starts inactive. It is looked up with find, as the pause panel is in addAds(), to
    // tell that completion has shown it.
    EXPECT_TRUE(engine->find("Banner") != nullptr);
    engine->runSeconds(8);  // no celebration objects and no skip control: nothing to show
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

TEST_F(MissionController, ThePauseKeyPausesAndResumesAndEnterTakesEachPanelsMainButton) {
    ASSERT_NO_FATAL_FAILURE(start(8));
    // The press takes effect in the first frame; the second lets a change of time scale or a scene
    // load that it caused come through before the checks.
    auto press = [&](const char* button) {
        script->press(next(), button);
        frames(2);
    };
    press("Pause");
    EXPECT_TRUE(shown(kPause)) << "one press pauses, and the panel's Resume does not take it too";
    EXPECT_EQ(timeScale(), 0.0f);
    press("Pause");
    EXPECT_FALSE(shown(kPause));
    EXPECT_EQ(timeScale(), 1.0f);

    GameManager::EnemiesKill = GameManager::EnemiesToBeKilled;
    engine->runSeconds(7.2);
    ASSERT_TRUE(shown(kSkip));
    press("Submit");
    EXPECT_TRUE(shown(kComplete)) << "Enter skips the celebration";
    EXPECT_EQ(engine->activeScene()->name(), "MissionSetup")
        << "and does not take the panel's Next as well";
    // A separate press: the one before was used up by the skip control, and this one goes to the
    // completion panel's Next, which loads the menu and stores 1 in "nextlevelplay".
    press("Submit");
    EXPECT_EQ(engine->activeScene()->name(), "MainMenu") << "the next Enter is Next";
    EXPECT_EQ(engine->profile().getInt("nextlevelplay"), 1);
}

TEST_F(MissionController, ThePlayersRifleClearsTheFirstMissionsTargetsAndCompletesIt) {
    struct Case {
        bool fires;
        int kills;
    };
    // The first case is the control: with the trigger untouched for the same 6.5 s there must be
    // no kills, so the 3 in the second case come from the rifle.
    for (Case c : {Case{false, 0}, Case{true, 3}}) {
        SCOPED_TRACE(c.fires ? "firing" : "standing still");
        ASSERT_NO_FATAL_FAILURE(start(0));
        ASSERT_EQ(GameManager::EnemiesToBeKilled, 3);
        if (c.fires) script->hold(next(), ScriptedInput::For::seconds(6), "Fire1");
        engine->runSeconds(6.5);
        EXPECT_EQ(GameManager::EnemiesKill, c.kills);
        EXPECT_EQ(shown(kBanner), c.fires);
    }
    // This carries on from the firing case. Whenever the third kill fell within the 6.5 s, 7.2 s
    // more takes it past the skip control's 7 s.
    engine->runSeconds(7.2);
    at(kSkip).getComponent<Button>()->click();
    EXPECT_TRUE(shown(kComplete));
}

TEST_F(MissionController, TheMissionsSceneSetsEveryPanelFieldAndCelebratesInItsAreas) {
    // Set directly because openMission() opens "MissionSetup", and this test needs the scene
    // "Industrial_map".
    MainMenu::CurrentLevel = 1;
    Status status = engine->openScene("Industrial_map");
    ASSERT_TRUE(status.ok()) << status.message();
    // The message about unset fields contains these words, so their absence means that the scene
    // filled in every field the controller checks.
    EXPECT_FALSE(log().contains("PlayerControll on")) << "no panel field left unset";
    PlayerControll* missions = PlayerControll::Instance();
    ASSERT_NE(missions, nullptr);
    ASSERT_EQ(missions->DanceObjects.size(), 3u);
    // The same order as the indices in the table of missions; swapped objects would celebrate in
    // the wrong area.
    const char* areas[] = {"Celebration industrial", "Celebration jungle", "Celebration snow"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(missions->DanceObjects[i].get(), nullptr) << areas[i];
        EXPECT_EQ(missions->DanceObjects[i]->name(), areas[i]);
    }
    frames(1);
    at("HUD/Briefing/StartButton").getComponent<Button>()->click();
    EXPECT_TRUE(shown(kGameControls)) << "the briefing's start control shows the game controls";
    GameManager::EnemiesKill = GameManager::EnemiesToBeKilled;
    engine->runSeconds(2.2);
    // Index 1 is the jungle, and 2.2 s is just past the delay after which the celebration appears.
    EXPECT_TRUE(missions->DanceObjects[1]->activeSelf()) << "mission 1 ends in the jungle";
}
