// The banners: the main one made once in its size and position (the adaptive one as wide as the
// safe area), the rectangle and the second banner made anew on a show after a hide, and the
// screen they take from the game's widgets.

#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/ui_system.h"

using namespace kestrel;

namespace {

std::optional<UiRect> bannerOf(AdSdk& sdk, const std::string& unit) {
    for (const AdOnScreen& ad : sdk.onScreen())
        if (ad.kind == "banner" && ad.unit == unit) return ad.rect;
    return std::nullopt;
}

struct SizeCase {
    const char* size;
    const char* position;
    UiRect rect;  // on a 1280 x 720 screen, 1.5 pixels a dp
};

class MainBanner : public AdsTest, public testing::WithParamInterface<SizeCase> {};

}  // namespace

TEST_P(MainBanner, TakesItsSizeAndPosition) {
    networks("fill=1,latency=0.1s");
    const SizeCase& c = GetParam();
    open(manager({}, std::string(R"("admobBanner": true, "admobBannerSize": ")") + c.size +
                         R"(", "admobBannerPosition": ")" + c.position + "\""));
    engine->runSeconds(0.5);
    std::optional<UiRect> rect = bannerOf(sdk(), "main");
    ASSERT_TRUE(rect);
    EXPECT_EQ(*rect, c.rect);
}

INSTANTIATE_TEST_SUITE_P(
    AdManager, MainBanner,
    testing::Values(SizeCase{"Banner", "Top", {400, 0, 480, 75}},
                    SizeCase{"Banner", "BottomRight", {800, 645, 480, 75}},
                    SizeCase{"MediumRectangle", "Center", {415, 172.5f, 450, 375}},
                    SizeCase{"IABBanner", "TopLeft", {0, 0, 702, 90}},
                    SizeCase{"Leaderboard", "Bottom", {94, 585, 1092, 135}},
                    // 480 dp tall: the smart banner is 50 dp
                    SizeCase{"SmartBanner", "Bottom", {0, 645, 1280, 75}},
                    // 853 dp wide in landscape: a sixteenth, 53 dp
                    SizeCase{"AdaptiveBanner", "Bottom", {0.25f, 640.5f, 1279.5f, 79.5f}}),
    [](const auto& row) { return std::string(row.param.size) + row.param.position; });

TEST_F(AdsTest, TheAdaptiveBannerIsAsWideAsTheSafeArea) {
    networks("fill=1,latency=0.1s");
    engine->subsystem<UiSystem>().setSafeArea({100, 0, 1000, 720});
    open(manager({}, R"("admobBanner": true, "admobBannerSize": "AdaptiveBanner",
                        "admobBannerPosition": "Top")"));
    engine->runSeconds(0.5);
    // 666 dp: a sixteenth is under the least height of 50 dp
    EXPECT_EQ(bannerOf(sdk(), "main"), (UiRect{100.5f, 0, 999, 75}));
}

TEST_F(AdsTest, TheMainBannerIsMadeOnceAndOnlyShownWhenTheSceneUsesOne) {
    networks("fill=1,latency=0.1s");
    AdManager& unused = open(manager({}));
    unused.ShowBanner();
    engine->runSeconds(0.5);
    EXPECT_FALSE(bannerOf(sdk(), "main")) << "admobBanner is false";

    resetRunState();
    AdManager& ads = open(manager({}, R"("admobBanner": true)"), "", "Second");
    ASSERT_NE(&ads, &unused);
    engine->runSeconds(0.5);
    EXPECT_TRUE(bannerOf(sdk(), "main")) << "requested at start; shown once loaded";
    ads.HideBanner();
    frames(1);
    EXPECT_FALSE(bannerOf(sdk(), "main"));
    ads.ShowBanner();
    frames(1);
    EXPECT_TRUE(bannerOf(sdk(), "main")) << "the same view again, no new load";
}

TEST_F(AdsTest, TheRectangleIsRequestedOnceUntilHiddenThenAnew) {
    networks("fill=1,latency=0.5s");
    AdManager& ads = open(manager({}));
    ads.ShowAdmobBannerRectangle();
    engine->runSeconds(1);
    ASSERT_EQ(bannerOf(sdk(), "rectangle"), (UiRect{0, 345, 450, 375})) << "at the bottom left";
    ads.ShowAdmobBannerRectangle();  // already showing: no new request, so no gap
    frames(1);
    EXPECT_TRUE(bannerOf(sdk(), "rectangle"));
    ads.HideAdmobBannerRectangle();
    frames(1);
    EXPECT_FALSE(bannerOf(sdk(), "rectangle"));
    ads.ShowAdmobBannerRectangle();
    frames(1);
    EXPECT_FALSE(bannerOf(sdk(), "rectangle")) << "a new one, loading";
    engine->runSeconds(1);
    EXPECT_TRUE(bannerOf(sdk(), "rectangle"));
}

TEST_F(AdsTest, TheSecondBannerIsAStandardBannerAtItsOwnPosition) {
    networks("fill=1,latency=0.1s");
    AdManager& ads = open(manager({}, R"("admobBannerPosition02": "BottomLeft")"));
    ads.ShowBanner02();
    engine->runSeconds(0.5);
    EXPECT_EQ(bannerOf(sdk(), "second"), (UiRect{0, 645, 480, 75}));
    ads.HideBanner02();
    frames(1);
    EXPECT_FALSE(bannerOf(sdk(), "second"));
}

// A banner and a full-screen ad take the pointer where they are; the full-screen ad closes by
// its control once its countdown is over.
TEST_F(AdsTest, AnInterstitialCoversTheGameAndClosesByItsControlAfterItsCountdown) {
    networks("fill=1,latency=0.1s,countdown=2s,viewer=player");
    AdManager& ads = open(manager({{{"ADMOBINTERSTITIAL"}}}));
    ads.ShowSequence(0);  // the first request asks for one
    engine->runSeconds(0.5);
    ads.ShowSequence(0);
    frames(1);
    UiSystem& ui = engine->subsystem<UiSystem>();
    ASSERT_TRUE(sdk().fullScreenShowing());
    EXPECT_TRUE(ui.covered({640, 360}));
    EXPECT_FALSE(sdk().pressClose()) << "no close control during the countdown";
    engine->time().setTimeScale(0);  // a paused game still counts the ad down
    engine->runSeconds(2.1);
    const std::vector<AdOnScreen> shown = sdk().onScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].closable);
    EXPECT_TRUE(sdk().pressClose());
    frames(1);
    EXPECT_FALSE(sdk().fullScreenShowing());
    EXPECT_FALSE(ui.covered({640, 360}));
    // The next interstitial loads by itself after the close.
    engine->runSeconds(0.5);
    ads.ShowSequence(0);
    frames(1);
    EXPECT_TRUE(sdk().fullScreenShowing());
}

TEST_F(AdsTest, TheAdsAreDrawnOverEverythingElse) {
    networks("fill=1,latency=0.1s,viewer=player,video=4s");
    AdManager& ads = open(manager({{}, {}, {{"ADMOBREWARDEDVIDEO"}}}, R"("admobBanner": true)"));
    engine->runSeconds(0.5);
    ads.ShowSequence(2);
    engine->runSeconds(1);
    const DrawList2D& list = engine->subsystem<UiSystem>().drawList();
    std::vector<std::string> sources;
    std::string words;
    for (const DrawCommand2D& command : list.commands()) {
        sources.push_back(command.source);
        words += command.text + "|";
    }
    ASSERT_FALSE(sources.empty());
    EXPECT_EQ(sources.front(), "ad: banner");
    EXPECT_EQ(sources.back(), "ad: close");
    EXPECT_NE(words.find("Rewarded video"), std::string::npos);
    EXPECT_NE(words.find("Reward in 3 s"), std::string::npos) << words;
    const std::vector<AdOnScreen> shown = sdk().onScreen();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NEAR(shown[1].progress, 0.25f, 0.02f);
}

// Under a full-screen ad the game's controls hear neither a tap nor their key; once it has
// closed, they do again.
TEST_F(AdsTest, TheGamesButtonsDoNotAnswerUnderAFullScreenAd) {
    networks("fill=1,latency=0.1s,countdown=1s,viewer=player");
    AdManager& ads = open(manager({{{"FACEBOOKINTERSTITIAL"}}}), R"(
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Go", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                {"type": "Image"},
                {"type": "Button", "fields": {"inputButton": "Submit", "onClick": [
                    {"target": {"ref": "Marker"}, "operation": "SetActive", "argument": false}]}}]}]},
        {"name": "Marker"})");
    engine->runSeconds(3);  // the Facebook interstitial has loaded
    ads.ShowSequence(0);
    frames(1);
    ASSERT_TRUE(sdk().fullScreenShowing());
    auto script = std::make_unique<ScriptedInput>();
    const long now = engine->time().frameCount();
    script->touch(ScriptedInput::At::frame(now + 2), 200, 200, ScriptedInput::For::frames(2))
        .press(ScriptedInput::At::frame(now + 6), "Submit");
    engine->input().addSource(std::move(script));
    frames(10);
    GameObject* marker = engine->find("Marker");
    ASSERT_NE(marker, nullptr) << "neither the tap nor the key reached the button";
    engine->runSeconds(1);
    ASSERT_TRUE(sdk().pressClose());
    frames(1);
    auto again = std::make_unique<ScriptedInput>();
    again->press(ScriptedInput::At::frame(engine->time().frameCount() + 2), "Submit");
    engine->input().addSource(std::move(again));
    frames(5);
    EXPECT_EQ(engine->find("Marker"), nullptr) << "the key clicks it once the ad is gone";
}
