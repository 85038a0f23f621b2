// The ad manager's sequences: rotation and the skip-first rule, fail-over to a second network
// when the current one has nothing, and bad settings that cost one line and that request only.

#include <gtest/gtest.h>

#include "ads/adnetwork.h"
#include "ads_fixture.h"

using namespace kestrel;

namespace {

// The networks a sequence tried, in order, as its log lines name them.
std::vector<std::string> attempts(const Log& log, int sequence) {
    // The colon after the number keeps sequences apart: the prefix for 1 does not match a line of
    // sequence 10. What follows "showing " (8 characters) up to the end of the line is taken as
    // the network's name.
    const std::string prefix = "ad sequence " + std::to_string(sequence) + ": next ";
    std::vector<std::string> tried;
    for (const LogLine& line : log.lines())
        if (line.text.starts_with(prefix))
            tried.push_back(line.text.substr(line.text.find("showing ") + 8));
    return tried;
}

// One row of the rotation table. `tried` lists the steps expected in the log, so with skipFirst it
// is one shorter than `requests`.
struct RotationCase {
    const char* name;
    SequenceSetting sequence;
    int requests;
    std::vector<std::string> tried;
};

class Rotation : public AdsTest, public testing::WithParamInterface<RotationCase> {};

// Step names as a sequence spells them. The log repeats them unchanged, so the same constants
// serve as settings and as expected results.
const std::string kA = "ADMOBINTERSTITIAL", kF = "FACEBOOKINTERSTITIAL", kP = "PELLARADS";

}  // namespace

// Makes the row's number of requests against a table of one sequence, then compares the whole list
// of logged steps, so a missing, extra or misplaced step fails the row.
TEST_P(Rotation, EachRequestTriesTheNextNetworkAndWrapsAtTheEnd) {
    const RotationCase& c = GetParam();
    networks("off");  // nothing fills: only the rotation is watched
    AdManager& ads = open(manager({c.sequence}));
    AdSequence& sequence = *ads.adSequences[0].get();
    for (int request = 0; request < c.requests; ++request) {
        ads.ShowSequence(0);
        // Checked before the frame runs, straight after the request: a skipped request must not
        // use up the first step, or the rotation would start at the second network.
        if (request == 0 && c.sequence.skipFirst) {
            EXPECT_EQ(sequence.Count(), 0) << "the skipped first request leaves the position";
        }
        frames(1);
    }
    EXPECT_EQ(attempts(log(), 0), c.tried);
    // Only a skip-first sequence reads (and so clears) its first-request mark.
    EXPECT_EQ(sequence.IsFirst(), !c.sequence.skipFirst);
}

// With three networks the fourth shown step wraps to the first. SkipFirstShowsNothingFirst needs
// five requests for the same four steps, and OneNetworkIsAlwaysTried gets two from three. In the
// last row "EMPTY" takes a turn like a network does, and the fail-over kF stays out of the
// expected list although kA has nothing to show.
INSTANTIATE_TEST_SUITE_P(
    AdManager, Rotation,
    testing::Values(
        RotationCase{
            "SkipFirstShowsNothingFirst", {{kA, kF, kP}, "EMPTY", true}, 5, {kA, kF, kP, kA}},
        RotationCase{"WithoutSkipFirstTheFirstRequestShows",
                     {{kA, kF, kP}, "EMPTY", false},
                     4,
                     {kA, kF, kP, kA}},
        RotationCase{"OneNetworkIsAlwaysTried", {{kP}, "EMPTY", true}, 3, {kP, kP}},
        RotationCase{
            "EmptyStepsTakeTheirTurn", {{"EMPTY", kA}, kF, false}, 3, {"EMPTY", kA, "EMPTY"}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- fail-over ----------------------------------------------------------------------------------

namespace {

// One row of the fail-over table. The rows leave skipFirst at its default, false, so the single
// request made is a real one; a row without a fail-over gets "EMPTY".
struct FailOverCase {
    const char* name;
    SequenceSetting sequence;
    std::vector<std::string> onScreen;  // right after the request
};

class FailOver : public AdsTest, public testing::WithParamInterface<FailOverCase> {};

}  // namespace

// Three seconds in, the Facebook interstitial has loaded (its first load starts at 2 s) and so
// has the AdMob rewarded video; the AdMob interstitial is asked for only by its first request,
// and the Pellar network starts only when a sequence first names it.
TEST_P(FailOver, ANetworkWithNothingToShowHandsTheRequestToItsFailOver) {
    const FailOverCase& c = GetParam();
    networks("fill=1,latency=0.1s,viewer=player");
    AdManager& ads = open(manager({c.sequence}));
    // The load that starts at 2 s is back at about 2.1 s with this latency, so by 3 s the Facebook
    // interstitial is ready to serve as a network or as a fail-over.
    engine->runSeconds(3);
    ads.ShowSequence(0);
    frames(1);
    // Banners are left out because only the ad answering the request matters here. The comparison
    // is exact, so a second ad opened beside the expected one fails too.
    std::vector<std::string> full;
    for (const std::string& shown : onScreen())
        if (shown.find("banner") == std::string::npos) full.push_back(shown);
    EXPECT_EQ(full, c.onScreen);
}

// Several rows expect an empty screen for different reasons. "EMPTY" counts as served, and an
// unknown name ends the request; both have the loaded kF as fail-over, so an ad would appear if it
// were tried.
INSTANTIATE_TEST_SUITE_P(
    AdManager, FailOver,
    testing::Values(
        FailOverCase{"NotYetLoadedFallsOver", {{kA}, kF}, {"Facebook interstitial"}},
        FailOverCase{"AFailOverEqualToTheNetworkIsNotTriedAgain", {{kA}, kA}, {}},
        FailOverCase{"EmptyCountsAsShownAndTriesNoFailOver", {{"EMPTY"}, kF}, {}},
        FailOverCase{"ANetworkNotStartedYetFallsOver", {{kP}, kF}, {"Facebook interstitial"}},
        FailOverCase{"ALoadedNetworkShowsItself", {{kF}, kA}, {"Facebook interstitial"}},
        FailOverCase{"TheRewardedVideo", {{"ADMOBREWARDEDVIDEO"}}, {"AdMob rewarded video"}},
        FailOverCase{"AnUnknownNetworkShowsNothingAtAll", {{"ADMOB"}, kF}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// The first request finds nothing but starts the load. The sequence has one step, so the second
// request comes back to the same network, now loaded.
TEST_F(AdsTest, ANetworkThatHadNothingLoadsMeanwhileAndShowsAtTheNextRequest) {
    networks("fill=1,latency=0.5s,viewer=player");
    AdManager& ads = open(manager({{{kA}, "EMPTY", false}}));
    ads.ShowSequence(0);  // asks for the AdMob interstitial: nothing to show yet
    frames(1);
    EXPECT_TRUE(onScreen().empty());
    // Longer than the 0.5 s latency, so the load has finished before the second request.
    engine->runSeconds(1);
    ads.ShowSequence(0);
    frames(1);
    EXPECT_EQ(onScreen(), std::vector<std::string>{"AdMob interstitial"});
}

TEST_F(AdsTest, AFacebookRequestBeforeTheFirstLoadStartsOneAtOnce) {
    networks("fill=1,latency=0.2s,viewer=player");
    AdManager& ads = open(manager({{{kF}, "EMPTY", false}}));
    engine->runSeconds(1);
    ads.ShowSequence(0);
    frames(1);
    EXPECT_TRUE(onScreen().empty()) << "not loaded at 1 s";
    engine->runSeconds(0.5);  // the load it started is back, well before the scheduled one
    ads.ShowSequence(0);
    frames(1);
    EXPECT_EQ(onScreen(), std::vector<std::string>{"Facebook interstitial"});
    EXPECT_TRUE(log().contains("Interstitial ad loaded."));
    EXPECT_TRUE(log().contains("Interstitial ad logged impression."));
}

// Follows one interstitial through its life: loaded by about 2.1 s, shown at 3 s, closed after its
// 1 s countdown and gone when checked at 5 s. The next request finds nothing and starts a load,
// and the one after that shows it.
TEST_F(AdsTest, AClosedFacebookInterstitialIsDisposedAndTheNextRequestStartsTheNextLoad) {
    networks("fill=1,latency=0.1s,countdown=1s,viewer=watch");
    AdManager& ads = open(manager({{{kF}, "EMPTY", false}}));
    engine->runSeconds(3);
    ads.ShowSequence(0);
    engine->runSeconds(2);
    EXPECT_TRUE(onScreen().empty()) << "the viewer closed it after its countdown";
    EXPECT_TRUE(log().contains("Interstitial ad did close."));
    ads.ShowSequence(0);
    frames(1);
    EXPECT_TRUE(onScreen().empty()) << "a shown interstitial is not shown again";
    // Leaves room for the 0.1 s latency of the load that the previous request started.
    engine->runSeconds(0.5);
    ads.ShowSequence(0);
    frames(1);
    EXPECT_EQ(onScreen(), std::vector<std::string>{"Facebook interstitial"});
}

// ---- bad settings -------------------------------------------------------------------------------

namespace {

// One row of the bad settings. `request` is a callable because some rows ask for a sequence and
// others for a banner directly; `warning` is only a part of the expected line.
struct BadCase {
    const char* name;
    std::vector<SequenceSetting> table;
    std::string fields;  // manager fields, JSON members
    std::function<void(AdManager&)> request;
    std::string warning;
};

class BadSetting : public AdsTest, public testing::WithParamInterface<BadCase> {};

}  // namespace

// Makes the same bad request twice, then checks that nothing is on screen, that the warning was
// logged once, and that frames kept running.
TEST_P(BadSetting, CostsOneLineNamingItAndShowsNothingWhileTheGameGoesOn) {
    const BadCase& c = GetParam();
    networks("fill=1,latency=0.1s,viewer=player");
    AdManager& ads = open(manager(c.table, c.fields));
    engine->runSeconds(3);  // every network has loaded what it could
    const long before = engine->time().frameCount();
    c.request(ads);
    // No frame runs between the two calls. In AFailOverThatDoesNotExist the AdMob interstitial
    // asked for by the first call is therefore not back for the second, which would otherwise show
    // it.
    c.request(ads);
    engine->runSeconds(1);
    EXPECT_TRUE(onScreen().empty());
    EXPECT_TRUE(log().contains(c.warning, LogLevel::Warning)) << c.warning;
    size_t lines = 0;
    // Each match adds 1. Counting by the row's own text leaves other warnings out of the total.
    for (const LogLine& line : log().lines())
        lines += line.level == LogLevel::Warning && line.text.find(c.warning) != std::string::npos;
    EXPECT_EQ(lines, 1u) << "one line, not one per request";
    // The extra second is about 60 frames; asking for more than 50 leaves some slack.
    EXPECT_GT(engine->time().frameCount(), before + 50);
}

// A table of one sequence has 0 as its only index, hence "0 to 0". Rows with kF as fail-over have
// a loaded ad at hand, so their empty screen shows that the bad step did not fall over. Rows that
// blank a unit id repeat a key manager() has already written, and rely on the later value winning.
INSTANTIATE_TEST_SUITE_P(
    AdManager, BadSetting,
    testing::Values(BadCase{"ANumberBeyondTheTable",
                            {{{kF}}},
                            "",
                            [](AdManager& a) { a.ShowSequence(7); },
                            "ShowSequence(7) names no ad sequence: adSequences holds 0 to 0"},
                    BadCase{"ANegativeNumber",
                            {{{kF}}},
                            "",
                            [](AdManager& a) { a.ShowSequence(-1); },
                            "ShowSequence(-1) names no ad sequence"},
                    BadCase{"NoTableAtAll",
                            {},
                            "",
                            [](AdManager& a) { a.ShowSequence(0); },
                            "adSequences holds none"},
                    BadCase{"AnEmptySequence",
                            {{{}, kF}},
                            "",
                            [](AdManager& a) { a.ShowSequence(0); },
                            "adSequences[0].adSequence is empty"},
                    BadCase{"ANetworkThatDoesNotExist",
                            {{{"FACEBOOK"}, kF}},
                            "",
                            [](AdManager& a) { a.ShowSequence(0); },
                            "adSequences[0].adSequence[0] \"FACEBOOK\" is no ad network"},
                    BadCase{"AFailOverThatDoesNotExist",
                            {{{kA}, "ADMOB"}},
                            "",
                            [](AdManager& a) { a.ShowSequence(0); },
                            "adSequences[0].failOver \"ADMOB\""},
                    BadCase{"AMissingUnitId",
                            {},
                            R"("aSAdmobRectangleBannerID": "")",
                            [](AdManager& a) { a.ShowAdmobBannerRectangle(); },
                            "aSAdmobRectangleBannerID is empty"},
                    BadCase{"APositionOutOfRange",
                            {},
                            R"("admobBannerRectanglePosition": "Middle")",
                            [](AdManager& a) { a.ShowAdmobBannerRectangle(); },
                            "admobBannerRectanglePosition \"Middle\" is no banner position"},
                    BadCase{"ASizeOutOfRange",
                            {},
                            R"("admobBanner": true, "admobBannerSize": "Huge")",
                            [](AdManager& a) { a.ShowBanner(); },
                            "admobBannerSize \"Huge\" is no banner size"},
                    BadCase{"AMissingInterstitialUnit",
                            {{{kA}}},
                            R"("aSAdmobInterstitialID": "")",
                            [](AdManager& a) { a.ShowSequence(0); },
                            "aSAdmobInterstitialID is empty"}),
    [](const auto& row) { return std::string(row.param.name); });
