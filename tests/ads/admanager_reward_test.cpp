// A rewarded video watched to its end pays the reward "RewardType" names, once; one closed early,
// one whose scene is gone, or a copy of the report pays nothing more. The ad runs on the unscaled
// clock, so a paused mission still plays it.

#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/profile/profile_store.h"

using namespace kestrel;

namespace {

const char* kMenu = R"({"name": "Menu", "components": [{"type": "MainMenu"}]})";
const char* kMission = R"({"name": "Mission", "components": [{"type": "PlayerControll"}]})";

struct PayoutCase {
    const char* name;
    const char* network;
    const char* faults;
};

class Payout : public AdsTest, public testing::WithParamInterface<PayoutCase> {
protected:
    // Opens the menu with the manager, the rewarded video ready, "RewardType" = "CoinReward".
    AdManager& ready(const std::string& settings) {
        networks(settings);
        AdManager& ads = open(manager({{}, {}, {{GetParam().network}}}), kMenu);
        ads.initAdNetwork(AdNetwork::PELLARADSREWARDEDVIDEO);
        play(1);
        // The menu's first start gave its welcome coins; the payouts are counted from none.
        engine->profile().setInt("coins", 0);
        engine->profile().setString("RewardType", "CoinReward");
        return ads;
    }
    int coins() { return engine->profile().getInt("coins"); }
};

}  // namespace

TEST_P(Payout, AVideoWatchedToItsEndPaysOnceWhateverTheReportsDo) {
    AdManager& ads =
        ready(std::string("fill=1,latency=0.2s,video=1s,viewer=watch,faults=") + GetParam().faults);
    ads.ShowSequence(2);
    frames(1);
    EXPECT_EQ(coins(), 0) << "nothing before the video has played";
    // The video, its reports, their late copies (3 s later) and the thread's hop.
    play(5);
    EXPECT_EQ(coins(), 1000);
    EXPECT_FALSE(sdk().fullScreenShowing());
    // "RewardType" stays as it was: the next watched video pays that reward again, once.
    ASSERT_TRUE(runUntil([&] { return !sdk().fullScreenShowing(); }, 1));
    play(2);  // the next video loads (the Pellar network loads on its own)
    ads.ShowSequence(2);
    play(5);
    EXPECT_EQ(coins(), 2000);
}

TEST_P(Payout, AVideoClosedEarlyPaysNothing) {
    AdManager& ads =
        ready(std::string("fill=1,latency=0.2s,video=3s,viewer=skip,faults=") + GetParam().faults);
    ads.ShowSequence(2);
    frames(2);
    EXPECT_TRUE(sdk().fullScreenShowing());
    play(6);
    EXPECT_FALSE(sdk().fullScreenShowing()) << "the viewer closed it after a second";
    EXPECT_EQ(coins(), 0);
}

TEST_P(Payout, AReportThatArrivesAfterTheSceneChangedPaysNothing) {
    AdManager& ads =
        ready(std::string("fill=1,latency=0.2s,video=2s,viewer=watch,faults=") + GetParam().faults);
    ads.ShowSequence(2);
    frames(10);
    // The menu is loaded anew under the video: its own manager gives way to the first.
    open(manager({}), kMenu, "Menu again");
    play(6);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(log().contains("after the scene it was asked for was left"));
}

INSTANTIATE_TEST_SUITE_P(
    AdManager, Payout,
    testing::Values(PayoutCase{"AdMob", "ADMOBREWARDEDVIDEO", "none"},
                    PayoutCase{"AdMobDuplicate", "ADMOBREWARDEDVIDEO", "dup"},
                    PayoutCase{"AdMobLate", "ADMOBREWARDEDVIDEO", "late"},
                    PayoutCase{"AdMobForeignThread", "ADMOBREWARDEDVIDEO", "thread"},
                    PayoutCase{"AdMobEveryFault", "ADMOBREWARDEDVIDEO", "dup+late+thread"},
                    PayoutCase{"Pellar", "PELLARADSREWARDEDVIDEO", "none"},
                    PayoutCase{"PellarEveryFault", "PELLARADSREWARDEDVIDEO", "dup+late+thread"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AdsTest, ACoinRewardWithNoMenuLoadedPaysNothing) {
    networks("fill=1,latency=0.1s,video=1s,viewer=watch");
    AdManager& ads = open(manager({{}, {}, {{"ADMOBREWARDEDVIDEO"}}}));
    play(0.5);
    engine->profile().setString("RewardType", "CoinReward");
    ads.ShowSequence(2);
    play(3);
    EXPECT_EQ(engine->profile().getInt("coins"), 0);
}

TEST_F(AdsTest, ASkippedPellarVideoSaysSoAndPaysNothing) {
    networks("fill=1,latency=0.1s,video=3s,viewer=skip");
    AdManager& ads = open(manager({{}, {}, {{"PELLARADSREWARDEDVIDEO"}}}), kMenu);
    ads.initAdNetwork(AdNetwork::PELLARADS);
    play(0.5);
    engine->profile().setInt("coins", 0);  // past the menu's welcome coins
    engine->profile().setString("RewardType", "CoinReward");
    ads.ShowSequence(2);
    play(3);
    EXPECT_TRUE(log().contains("Ad skipped. Son, I am dissapointed in you"));
    EXPECT_EQ(engine->profile().getInt("coins"), 0);
}

// The continue offer stops the mission (time scale 0); the video still plays, and its reward
// heals the player and resumes the mission.
TEST_F(AdsTest, TheMissionsRewardsPayThroughItsControllerWhileTheGameIsPaused) {
    networks("fill=1,latency=0.1s,video=2s,viewer=watch");
    AdManager& ads = open(manager({{}, {}, {{"ADMOBREWARDEDVIDEO"}}}), kMission);
    play(0.5);
    engine->time().setTimeScale(0);
    engine->profile().setString("RewardType", "HealthIncrease");
    ads.ShowSequence(2);
    play(3);
    EXPECT_EQ(engine->time().timeScale(), 1.0f) << "RewardXHealth resumed the mission";

    engine->profile().setString("RewardType", "XReward");
    play(0.5);
    ads.ShowSequence(2);
    play(3);
    EXPECT_EQ(engine->profile().getInt("coins"), 800);
}

// With the menu and a mission's controller both loaded, each reward reaches the one that pays it,
// whichever was made first, and is paid once.
TEST_F(AdsTest, EachRewardReachesThePayeeThatPaysIt) {
    networks("fill=1,latency=0.1s,video=1s,viewer=watch");
    AdManager& ads =
        open(manager({{}, {}, {{"ADMOBREWARDEDVIDEO"}}}), std::string(kMission) + ", " + kMenu);
    play(0.5);
    engine->profile().setInt("coins", 0);  // past the menu's welcome coins
    engine->profile().setString("RewardType", "CoinReward");
    ads.ShowSequence(2);
    play(3);
    EXPECT_EQ(engine->profile().getInt("coins"), 1000) << "the menu's coins, past the mission";

    engine->profile().setString("RewardType", "XReward");
    play(0.5);
    ads.ShowSequence(2);
    play(3);
    EXPECT_EQ(engine->profile().getInt("coins"), 1800) << "the mission's doubled reward alone";
}
