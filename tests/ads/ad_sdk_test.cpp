// The SDK layer on its own: the hand-off of reports to the main thread (copies, late ones, ones
// from a thread of the SDK's own, ones for an ad that is gone), the networks' fill and latency,
// and the --ads option.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ads_fixture.h"
#include "platform/adsdk/main_thread_queue.h"
#include "platform/ui/ui_system.h"

using namespace kestrel;

namespace {

// What the listeners of one or more views heard. They hold it by reference, so a test declares it
// before its views and it is destroyed after them.
struct Counts {
    int loaded = 0, failed = 0;
    std::string error;
    // The thread that ran the latest loaded listener; it stays the default id, which matches no
    // running thread, until one has run.
    std::thread::id heardOn;
};

// A banner view whose listeners count what reaches them.
std::unique_ptr<BannerView> countedBanner(AdSdk& sdk, Counts& counts, const std::string& unit) {
    // The listeners are set before the view is handed back, so a caller's loadAd cannot be
    // answered before they are in place.
    std::unique_ptr<BannerView> view =
        sdk.admob().createBanner(unit, AdSize::banner(), AdPosition::Top);
    view->listeners.loaded = [&counts] {
        ++counts.loaded;
        counts.heardOn = std::this_thread::get_id();
    };
    view->listeners.failedToLoad = [&counts](const std::string& error) {
        ++counts.failed;
        counts.error = error;
    };
    return view;
}

struct HandOffCase {
    const char* name;
    const char* faults;
    // With dup or late alone a report comes as two copies, and one is dropped. With both it comes
    // as four, and three are dropped. The thread fault adds no copy.
    size_t dropped;  // copies the gate let go
};

class HandOff : public AdsTest, public testing::WithParamInterface<HandOffCase> {};

}  // namespace

// Plays one load through each mix of faults and checks both sides of the gate: the listener counts
// one report, and the SDK counts each surplus copy as dropped.
TEST_P(HandOff, EachReportReachesItsListenerOnceOnTheMainThread) {
    networks(std::string("fill=1,latency=0.3s,faults=") + GetParam().faults);
    Counts counts;
    std::unique_ptr<BannerView> view = countedBanner(sdk(), counts, "unit");
    view->loadAd();
    frames(1);
    EXPECT_EQ(counts.loaded, 0) << "not before its latency";
    // The report is due at 0.3 s and its late copy at about 3.3 s, so 5 s takes in both; a shorter
    // run would miss the drop that is counted below.
    play(5);  // and the late copies, 3 s after
    EXPECT_EQ(counts.loaded, 1);
    EXPECT_EQ(counts.heardOn, std::this_thread::get_id());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(sdk().reportsDropped(), GetParam().dropped);
    if (GetParam().dropped) {
        EXPECT_TRUE(log().contains("ad report \"loaded\" of AdMob banner"));
    }
}

INSTANTIATE_TEST_SUITE_P(AdSdk, HandOff,
                         testing::Values(HandOffCase{"Plain", "none", 0},
                                         HandOffCase{"Twice", "dup", 1},
                                         HandOffCase{"Late", "late", 1},
                                         HandOffCase{"ForeignThread", "thread", 0},
                                         HandOffCase{"TwiceLateFromAThread", "dup+late+thread", 3}),
                         [](const auto& row) { return std::string(row.param.name); });

// Request 1 answers at 1 s and request 2, made at 2 s, at 3 s. The late copy of request 1 comes at
// about 4 s, when request 2 is current, and that of request 2 at about 6 s, within the 7 s played.
// Two reports count and both copies are dropped.
TEST_F(AdsTest, AReportForARequestThatWasReplacedIsIgnored) {
    networks("fill=1,latency=1s,faults=late");
    Counts counts;
    std::unique_ptr<BannerView> view = countedBanner(sdk(), counts, "unit");
    view->loadAd();
    engine->runSeconds(2);
    view->loadAd();  // request 2; request 1's late copy comes while it is current
    engine->runSeconds(5);
    EXPECT_EQ(counts.loaded, 2);
    EXPECT_TRUE(log().contains("it belongs to request 1, and request 2 is current (late)"));
}

TEST_F(AdsTest, ReportsForAnAdThatIsGoneAreDroppedAndTheFrameLoopGoesOn) {
    networks("fill=1,latency=0.5s,faults=dup+late+thread");
    Counts counts;
    std::unique_ptr<BannerView> view = countedBanner(sdk(), counts, "unit");
    view->loadAd();
    // Five frames are about 0.08 s, well under the latency of 0.5 s, so the view is destroyed
    // while its request is still open.
    frames(5);
    view.reset();
    const long before = engine->time().frameCount();
    engine->runSeconds(5);
    // The engine steps 60 frames a second, so 5 s must be exactly 300 frames even with reports
    // coming from another thread.
    EXPECT_EQ(engine->time().frameCount(), before + 300) << "no frame waits for the thread";
    settle();
    EXPECT_EQ(counts.loaded, 0);
    // All four copies are dropped, against three in the hand-off cases, because there is no live
    // ad left to take the first one.
    EXPECT_EQ(sdk().reportsDropped(), 4u);
    EXPECT_TRUE(log().contains("ignored: its ad is gone"));
}

// Fifty loads with no latency, each reported twice by way of the thread, make it likely that some
// are still under way at teardown. Nothing is counted at the end: a hang or a crash is how this
// test fails.
TEST_F(AdsTest, TheEngineGoesAwayWithReportsStillOnTheSdksThread) {
    networks("fill=1,latency=0s,faults=dup+thread");
    Counts counts;
    std::vector<std::unique_ptr<BannerView>> views;
    for (int n = 0; n < 50; ++n) {
        views.push_back(countedBanner(sdk(), counts, "unit"));
        views.back()->loadAd();
    }
    frames(1);  // the reports are on their way through the thread
    // The views go before the engine whose SDK made them.
    views.clear();
    engine.reset();  // must neither hang nor touch what is gone
    SUCCEED();
}

struct FillCase {
    const char* name;
    const char* settings;
    // A loaded count of -1 marks a case whose split is left to chance; it is checked against a
    // range instead of exact numbers.
    int loaded, failed;
    // The errors the case allows, in one string that the test searches.
    const char* error;
};

class Fill : public AdsTest, public testing::WithParamInterface<FillCase> {};

TEST_P(Fill, LoadsFillAtTheConfiguredShare) {
    networks(GetParam().settings);
    Counts counts;
    std::vector<std::unique_ptr<BannerView>> views;
    for (int n = 0; n < 200; ++n) {
        views.push_back(countedBanner(sdk(), counts, "unit"));
        views.back()->loadAd();
    }
    engine->runSeconds(1);
    // Holds for each case, "off" included: a load is answered by exactly one of the two listeners
    // and never left without an answer.
    EXPECT_EQ(counts.loaded + counts.failed, 200);
    if (GetParam().loaded >= 0) {
        EXPECT_EQ(counts.loaded, GetParam().loaded);
        EXPECT_EQ(counts.failed, GetParam().failed);
    } else {
        // The expected count is 100. For 200 independent even draws the standard deviation is
        // about 7, so the accepted 71 to 129 spans some four deviations each way.
        EXPECT_GT(counts.loaded, 70);
        EXPECT_LT(counts.loaded, 130);
    }
    if (counts.failed) {
        // Only the last error is kept, and its first four letters are looked up in the allowed
        // text: "Netw" is found in "No fill / Network error / Internal error". The rest of the
        // message may differ.
        EXPECT_NE(std::string(GetParam().error).find(counts.error.substr(0, 4)), std::string::npos)
            << counts.error;
    }
}

INSTANTIATE_TEST_SUITE_P(AdSdk, Fill,
                         testing::Values(FillCase{"Full", "fill=1", 200, 0, ""},
                                         FillCase{"None", "fill=0", 0, 200, "No fill"},
                                         FillCase{"Half", "fill=50%", -1, -1, "No fill"},
                                         FillCase{"NoneWithErrors", "fill=0,faults=error", 0, 200,
                                                  "No fill / Network error / Internal error"},
                                         FillCase{"Off", "off", 0, 200, "Ads are off"}),
                         [](const auto& row) { return std::string(row.param.name); });

// A request that can't be sent is still answered through the failure listener, so a caller needs
// no second path for it.
TEST_F(AdsTest, AMissingUnitIdIsAnInvalidRequest) {
    Counts counts;
    std::unique_ptr<BannerView> view = countedBanner(sdk(), counts, "");
    view->loadAd();
    engine->runSeconds(1);
    EXPECT_EQ(counts.failed, 1);
    EXPECT_EQ(counts.error, "Invalid request: no ad unit id");
}

class Latency : public AdsTest, public testing::WithParamInterface<double> {};

// The answer comes in the first frame at or after the latency (on the unscaled clock: even with
// the game paused), never before.
TEST_P(Latency, ALoadAnswersAfterItsLatency) {
    const double latency = GetParam();
    networks("fill=1,latency=" + std::to_string(latency) + "s");
    // Stops the scaled clock, so a latency counted on it would never run out and runUntil would
    // give up.
    engine->time().setTimeScale(0);
    Counts counts;
    std::unique_ptr<BannerView> view = countedBanner(sdk(), counts, "unit");
    frames(1);
    view->loadAd();
    const double start = engine->time().unscaledTimeAsDouble();
    ASSERT_TRUE(runUntil([&] { return counts.loaded == 1; }, latency + 1));
    const double took = engine->time().unscaledTimeAsDouble() - start;
    // The lower bound allows only for rounding. The upper one allows two and a half frames, about
    // 0.042 s: a latency of 0.5 s must be answered before 0.542 s.
    EXPECT_GE(took, latency - 1e-6);
    EXPECT_LT(took, latency + 2.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(AdSdk, Latency, testing::Values(0.1, 0.5, 2.0, 10.0));

// ---- the hand-off queue -------------------------------------------------------------------------

TEST(MainThreadQueue, WorkPostedFromAnotherThreadRunsOnTheDrainingThreadInOrder) {
    MainThreadQueue queue;
    constexpr int kPosts = 2000;
    // Filled only by the posted work, which runs inside drain on this thread, so it needs no lock.
    std::vector<int> ran;
    std::atomic<bool> done{false};
    std::thread poster([&] {
        for (int n = 0; n < kPosts; ++n)
            queue.post([&ran, n] { ran.push_back(n); });
        done = true;
    });
    // The flag is read before the queue. Once it reads true all 2000 posts have been made, so an
    // empty queue then means the end and not a pause of the poster.
    while (!done || queue.waiting() > 0)
        queue.drain();
    poster.join();
    queue.drain();
    ASSERT_EQ(int(ran.size()), kPosts);
    // Each post carries its own number, so position n must hold n; a lost, doubled or swapped post
    // shows up here or in the size check.
    for (int n = 0; n < kPosts; ++n)
        ASSERT_EQ(ran[size_t(n)], n);
}

TEST(MainThreadQueue, WorkThatPostsMoreWaitsForTheNextDrain) {
    MainThreadQueue queue;
    int runs = 0;
    // Queues itself again on each run. A drain that went on until the queue was empty would never
    // return, and in the game that would stop the frame.
    std::function<void()> again = [&] {
        ++runs;
        queue.post(again);
    };
    queue.post(again);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(runs, 1) << "one drain never runs on and on";
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(runs, 2);
    // The second run has posted a third, which still refers to these locals; it is cleared out
    // before they go.
    queue.clear();
}

// ---- the option ---------------------------------------------------------------------------------

TEST(AdsOption, ReadsEverySettingAndNamesTheBadOne) {
    std::string error;
    // The two literals join into one option text, so the settings are read from a single
    // comma-separated list.
    std::optional<AdsConfig> config = parseAdsOption(
        "fill=0.5,latency=2s,faults=dup+late+thread,viewer=skip,video=20s,"
        "countdown=100ms",
        error);
    ASSERT_TRUE(config) << error;
    EXPECT_TRUE(config->enabled);
    EXPECT_DOUBLE_EQ(config->fill, 0.5);
    EXPECT_DOUBLE_EQ(config->latencySeconds, 2);
    EXPECT_TRUE(config->duplicate && config->late && config->foreignThread);
    EXPECT_FALSE(config->errors);
    EXPECT_EQ(config->viewer, AdViewer::Skip);
    EXPECT_DOUBLE_EQ(config->videoSeconds, 20);
    EXPECT_DOUBLE_EQ(config->countdownSeconds, 0.1);
    // "off" is a valid option: it gives a config with enabled false, whereas an empty result is
    // kept for text that can't be read.
    ASSERT_TRUE(parseAdsOption("off", error));
    EXPECT_FALSE(parseAdsOption("off", error)->enabled);
    EXPECT_DOUBLE_EQ(parseAdsOption("fill=25%", error)->fill, 0.25);

    // An option text and a part its error must contain. The values sit just outside what is
    // allowed where there is a limit, such as 61 s against 60, and the last two rows break the
    // form itself.
    const std::pair<const char*, const char*> bad[] = {
        {"fill=2", "--ads fill=2: fill is a share"},
        {"fill=-0.1", "--ads fill=-0.1"},
        {"latency=fast", "--ads latency=fast: latency is a time"},
        {"latency=61s", "latency is a time from 0 to 60 s"},
        {"faults=dup+slow", "faults are dup, late, thread, error or none"},
        {"viewer=me", "viewer is player, watch or skip"},
        {"video=0s", "video is a length above 0"},
        {"colour=red", "--ads colour=red: unknown setting"},
        {"fill", "expected NAME=VALUE"},
    };
    for (const auto& [text, says] : bad) {
        // Cleared for each row, so the message of the row before can't satisfy this one.
        error.clear();
        EXPECT_FALSE(parseAdsOption(text, error)) << text;
        EXPECT_NE(error.find(says), std::string::npos) << text << ": " << error;
    }
}
