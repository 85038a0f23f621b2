// The loading screens on their own canvas: the splash that holds the player for its minimum time
// and then loads the menu, the timed loader, the pass-through to the menu, and the ad overlay
// that runs a full cycle each time it is shown. Times are game seconds of headless frames.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "frontend/loadingad.h"
#include "frontend/loadlevel.h"
#include "frontend/loadmenu.h"
#include "platform/core/random.h"
#include "platform/profile/profile_store.h"
#include "support/engine_fixture.h"
#include "support/recording_ads.h"

using namespace kestrel;

namespace {

// A loading screen: a bar, its percentage and the loader of `type` with `fields` besides them.
std::string loaderScene(const std::string& type, const std::string& fields = "") {
    return R"({"name": "Loading", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Fill", "components": [{"type": "RectTransform"},
                                            {"type": "Image", "fields": {"fillAmount": 0}}]},
            {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
        {"name": "Loader", "components": [{"type": ")" +
           type + R"(", "fields": {
            "loadingBar": {"ref": "Canvas/Fill"}, "Loadingpercent": {"ref": "Canvas/Percent"})" +
           (fields.empty() ? "" : ", " + fields) + "}}]}]}";
}

// Notes each ad request with the game time it came at.
using TimedAds = RecordingAds<double>;

class Loaders : public EngineTest {
protected:
    TimedAds& addTimedAds() {
        return TimedAds::addTo(*engine, [](Engine& e) { return e.time().timeAsDouble(); });
    }
    std::string scene() const { return engine->activeScene()->name(); }
    std::string percent() const {
        return engine->find("Canvas/Percent")->getComponent<Text>()->text;
    }
    float fill() const { return engine->find("Canvas/Fill")->getComponent<Image>()->fillAmount; }
    double now() const { return engine->time().timeAsDouble(); }
    // Runs frames until `done` holds (at most `limit` game seconds); the game time it first held.
    double runUntil(const std::function<bool()>& done, double limit = 30) {
        while (!done() && now() < limit)
            engine->runFrame();
        return done() ? now() : std::numeric_limits<double>::infinity();
    }
    // Every percentage written is a whole number from 0 to 100 followed by "%".
    void expectPercentInBounds() {
        const std::string shown = percent();
        ASSERT_FALSE(shown.empty());
        ASSERT_EQ(shown.back(), '%') << shown;
        const int value = std::stoi(shown.substr(0, shown.size() - 1));
        EXPECT_GE(value, 0) << shown;
        EXPECT_LE(value, 100) << shown;
    }
};

}  // namespace

TEST(LoadingPercent, IsTheFillTruncatedAndKeptWithinNoughtAndAHundred) {
    struct Case {
        float fill;
        const char* shown;
    };
    const Case cases[] = {{-0.5f, "0%"},   {0, "0%"},
                          {0.0099f, "0%"}, {0.379f, "37%"},
                          {0.999f, "99%"}, {1, "100%"},
                          {7, "100%"},     {std::numeric_limits<float>::quiet_NaN(), "100%"}};
    for (const Case& c : cases)
        EXPECT_EQ(LoadingBarScreen::percentText(c.fill), c.shown) << c.fill;
}

TEST_F(Loaders, TheSplashHoldsForItsTimesThenLoadsTheMenuHoweverFastTheLoadIs) {
    struct Case {
        float loadTime, barTime;
        double full;  // when the percentage first reads 100% (infinity: the menu comes first)
        double menu;  // when the menu's load starts
    };
    const double never = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {6, 8, 8, 9},
        {8, 8, 8, 11},
        {7.5f, 9.5f, 9.5, 10.5},
        // The bar runs longer than the wait: the menu does not wait for it.
        {6, 10, never, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "load after " << c.loadTime << " s, bar over " << c.barTime << " s");
        ASSERT_NO_FATAL_FAILURE(openScene(loaderScene("loadmenu")));
        TimedAds& ads = addTimedAds();
        engine->find("Loader")->getComponent<loadmenu>()->begin(c.loadTime, c.barTime);
        const double start = now();
        double full = never;
        while (scene() == "Loading" && now() - start < 20) {
            engine->runFrame();
            if (scene() != "Loading") break;
            ASSERT_NO_FATAL_FAILURE(expectPercentInBounds());
            if (full == never && percent() == "100%") full = now() - start;
        }
        const double menu = now() - start;
        EXPECT_EQ(scene(), "MainMenu");
        if (c.full == never)
            EXPECT_EQ(full, never);
        else
            EXPECT_NEAR(full, c.full, 1.0 / 60 + 1e-3);
        // The load starts at the resumption point of the frame after the wait and lands at the
        // start of the next frame.
        EXPECT_NEAR(menu, c.menu + 1.0 / 60, 1.0 / 60 + 1e-3);
        ASSERT_FALSE(ads.requests.empty());
        EXPECT_EQ(ads.requests[0].call, "ShowAdmobBannerRectangle");
        EXPECT_NEAR(ads.requests[0].seen - start, 3, 1.0 / 60 + 1e-3) << "the ad shows after 3 s";
        engine->destroy(ads.gameObject());
        frames(1);
    }
}

TEST_F(Loaders, TheSplashDrawsItsTimesFromTheirRanges) {
    for (uint64_t seed = 0; seed < 20; ++seed) {
        engine->random().seed(seed);
        ASSERT_NO_FATAL_FAILURE(openScene(loaderScene("loadmenu")));
        frames(1);
        const loadmenu& splash = *engine->find("Loader")->getComponent<loadmenu>();
        EXPECT_GE(splash.loadTime(), 6.f);
        EXPECT_LE(splash.loadTime(), 8.f);
        EXPECT_GE(splash.barTime(), 8.f);
        EXPECT_LE(splash.barTime(), 10.f);
    }
}

TEST_F(Loaders, ABarTimeShorterThanAFrameFillsTheBarOnTheFirstPass) {
    ASSERT_NO_FATAL_FAILURE(openScene(loaderScene("loadmenu")));
    engine->find("Loader")->getComponent<loadmenu>()->begin(6, 0.01f);
    frames(1);
    EXPECT_EQ(percent(), "100%");
    EXPECT_EQ(fill(), 1.f);
}

TEST_F(Loaders, EveryStartOpensTheMenuOnItsMainScreenWhateverTheLastRunLeft) {
    engine->profile().setInt("nextlevelplay", 1);
    ASSERT_NO_FATAL_FAILURE(openScene(loaderScene("loadmenu")));
    frames(1);
    EXPECT_EQ(engine->profile().getInt("nextlevelplay"), 0);
    EXPECT_LT(runUntil([&] { return scene() == "MainMenu"; }), 12);
    EXPECT_EQ(engine->profile().getInt("nextlevelplay"), 0);
}

TEST_F(Loaders, ThePausedGameHoldsTheSplash) {
    ASSERT_NO_FATAL_FAILURE(openScene(loaderScene("loadmenu")));
    frames(1);
    engine->time().setTimeScale(0);
    engine->runSeconds(30);
    EXPECT_EQ(scene(), "Loading");
    engine->time().setTimeScale(1);
    EXPECT_LT(runUntil([&] { return scene() == "MainMenu"; }, 60), 45);
}

TEST_F(Loaders, TheTimedLoaderFillsOverFourSecondsAndLoadsItsSceneAfterSeven) {
    ASSERT_NO_FATAL_FAILURE(openScene(loaderScene("LoadLevel", R"("LevelName": ["Showcase"])")));
    frames(1);  // the loader starts in this frame
    const double start = now();
    const double full = runUntil([&] { return percent() == "100%"; }) - start;
    // Its first pass already counts the frame it started in.
    EXPECT_NEAR(full, 4, 2.0 / 60 + 1e-3);
    EXPECT_TRUE(log().contains("0.5", LogLevel::Info)) << "each pass writes the fill to the log";
    const double loaded = runUntil([&] { return scene() == "Showcase"; }) - start;
    EXPECT_NEAR(loaded, 7 + 1.0 / 60, 1.0 / 60 + 1e-3);
}

TEST_F(Loaders, ATimedLoaderWithoutASceneToLoadSaysSoAndStays) {
    ASSERT_NO_FATAL_FAILURE(openScene(loaderScene("LoadLevel")));
    frames(1);
    EXPECT_TRUE(log().contains("LevelName[0] names no scene to load", LogLevel::Error));
    engine->runSeconds(10);
    EXPECT_EQ(scene(), "Loading");
    EXPECT_EQ(percent(), "100%");
}

TEST_F(Loaders, ThePassThroughSceneGoesStraightToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(openScene(R"({"name": "Pass", "objects": [
        {"name": "Loader", "components": [{"type": "loading"}]}]})"));
    frames(2);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(Loaders, TheAdOverlayRunsAFullCycleEachTimeItIsShown) {
    ASSERT_NO_FATAL_FAILURE(openScene(loaderScene("LoadingAd")));
    GameObject& overlay = *engine->find("Loader");
    overlay.setActive(false);
    TimedAds& ads = addTimedAds();
    frames(1);
    struct Case {
        const char* what;
        double hiddenAfter;  // the overlay is hidden by the test after this long (0: never)
    };
    const Case cases[] = {{"first showing", 0},
                          {"shown again after it hid itself", 0},
                          {"hidden half way, shown again", 2},
                          {"shown after that", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ads.requests.clear();
        overlay.setActive(true);
        EXPECT_EQ(ads.calls(),
                  (std::vector<std::string>{"ShowAdmobBannerRectangle", "ShowBanner"}));
        const double start = now();
        if (c.hiddenAfter > 0) {
            engine->runSeconds(c.hiddenAfter);
            EXPECT_NE(percent(), "100%");
            overlay.setActive(false);
            frames(30);
            continue;
        }
        const double gone = runUntil([&] { return !overlay.activeSelf(); }, now() + 10) - start;
        EXPECT_NEAR(gone, 4, 1.0 / 60 + 1e-3) << "a full 4 s, not the rest of an earlier cycle";
        // Hiding ends the bar's sequence too, whose last pass may not have come yet.
        EXPECT_GE(std::stoi(percent()), 98);
        EXPECT_EQ(ads.calls(), (std::vector<std::string>{"ShowAdmobBannerRectangle", "ShowBanner",
                                                         "HideAdmobBannerRectangle"}));
        frames(30);
    }
}

TEST_F(Loaders, AFrameLongerThanTheOverlaysTimeFillsItsBarAtOnce) {
    ASSERT_NO_FATAL_FAILURE(openScene(loaderScene("LoadingAd")));
    GameObject& overlay = *engine->find("Loader");
    overlay.setActive(false);
    engine->time().setMaximumDeltaTime(10);
    frames(1);  // the first frame is one physics step, whatever time passed
    engine->runFrame(5);
    overlay.setActive(true);
    EXPECT_EQ(percent(), "100%");
    EXPECT_EQ(fill(), 1.f);
}

TEST_F(Loaders, WithoutAnAdManagerTheScreensSkipOnlyTheirAds) {
    ASSERT_NO_FATAL_FAILURE(openScene(loaderScene("loadmenu")));
    EXPECT_LT(runUntil([&] { return scene() == "MainMenu"; }), 12);
    ASSERT_NO_FATAL_FAILURE(openScene(loaderScene("LoadingAd")));
    const double shown = now();
    EXPECT_NEAR(runUntil([&] { return !engine->find("Loader"); }, shown + 10) - shown, 4, 0.05)
        << "it hides itself after its time";
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}
