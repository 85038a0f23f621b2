// The scene behaviours that ask for ads by themselves: OnClickAd on its click or enable, as
// set, and EnableAds when its scene starts.

#include <gtest/gtest.h>

#include "ads/onclickad.h"
#include "ads_fixture.h"

using namespace kestrel;

namespace {

// One setting of an OnClickAd, what is done to it, and the exact log lines it must cause, in
// order, as adLines shortens them.
struct TriggerCase {
    const char* name;
    // JSON members put as they are between the braces of the component's fields; what is left out
    // keeps its default.
    const char* fields;  // OnClickAd's
    bool click;          // the control is clicked after it was enabled
    std::vector<std::string> lines;
};

class Trigger : public AdsTest, public testing::WithParamInterface<TriggerCase> {};

// Reduces the log to the lines about asking for ads, cut to the part that is fixed: "ad sequence
// 3: " keeps its number and loses what follows. "Show Ad : " must be tested before the plain "Show
// ", which it also starts with and which would keep the whole line.
std::vector<std::string> adLines(const Log& log) {
    std::vector<std::string> lines;
    for (const LogLine& line : log.lines())
        if (line.text.starts_with("ad sequence "))
            lines.push_back(line.text.substr(0, line.text.find(':') + 2));
        else if (line.text.starts_with("Show Ad : "))
            lines.push_back("Show Ad : ");
        else if (line.text.starts_with("Show ") || line.text.starts_with("Hide "))
            lines.push_back(line.text);
    return lines;
}

}  // namespace

TEST_P(Trigger, AsksForWhatItIsSetToWhenItsTriggerFires) {
    const TriggerCase& c = GetParam();
    // Turned off, the networks fill nothing, yet the requests are still logged, and the log is all
    // that this test reads.
    networks("off");
    // Five entries, so that each sequence number from 0 to 4 exists and the number in the log
    // shows which one was asked for.
    std::vector<SequenceSetting> table(5, SequenceSetting{{"EMPTY"}});
    open(manager(table), std::string(R"({"name": "Holder", "children": [
        {"name": "Control", "active": false, "components": [{"type": "OnClickAd", "fields": {)") +
                             c.fields + "}}]}]}");
    // Drops what loading the scene logged. The control is still inactive here, so the lines of its
    // enable come after this and are kept.
    log().clear();
    // Reached through its parent, as it is not active yet.
    Transform* found = engine->find("Holder")->transform().find("Control");
    ASSERT_NE(found, nullptr);
    GameObject* control = &found->gameObject();
    control->setActive(true);
    // Calls the operation that a button's click is bound to, so the case needs no canvas or
    // pointer.
    if (c.click) control->getComponent<OnClickAd>()->OnClick();
    EXPECT_EQ(adLines(log()), c.lines);
}

// The lists are compared whole, so a trigger that fired twice would fail too:
// EnableTriggerIgnoresTheClick is enabled and clicked but expects one request, the one from the
// enable. An empty list means that nothing was asked for.
INSTANTIATE_TEST_SUITE_P(
    OnClickAd, Trigger,
    testing::Values(
        TriggerCase{
            "DefaultsAskForTheMenuSequenceOnClick", "", true, {"ad sequence 0: ", "Show Ad : "}},
        TriggerCase{"DefaultsDoNothingWhenEnabled", "", false, {}},
        TriggerCase{"EnableTriggerAsksWhenEnabled",
                    R"("adTriggerType": "OnEnable", "adType": "LevelFailedComplete")",
                    false,
                    {"ad sequence 3: ", "Show Ad : "}},
        TriggerCase{"EnableTriggerIgnoresTheClick",
                    R"("adTriggerType": "OnEnable")",
                    true,
                    {"ad sequence 0: ", "Show Ad : "}},
        TriggerCase{"ClickTriggerIgnoresTheEnable", R"("adType": "ExitGame")", false, {}},
        TriggerCase{"BannerShowsForShowBanner",
                    R"("adCategory": "Banner", "adType": "ShowBanner")",
                    true,
                    {"Show Banner Ad"}},
        TriggerCase{"BannerHidesForHideBanner",
                    R"("adCategory": "Banner", "adType": "HideBanner")",
                    true,
                    {"Hide Banner Ad"}},
        TriggerCase{"BannerHidesForAnyOtherType",
                    R"("adCategory": "Banner", "adType": "Menu")",
                    true,
                    {"Hide Banner Ad"}},
        TriggerCase{"ABannerTypeAsAnInterstitialNamesNoSequence",
                    R"("adType": "HideBanner")",
                    true,
                    {"Show Ad : "}}),
    [](const auto& row) { return std::string(row.param.name); });

// Checked apart from the table above, because adLines cuts the type off the line.
TEST_F(AdsTest, TheShowAdLineNamesTheType) {
    networks("off");
    open(manager({}), R"({"name": "Control", "components": [
        {"type": "OnClickAd", "fields": {"adType": "OnPause"}}]})");
    engine->find("Control")->getComponent<OnClickAd>()->OnClick();
    EXPECT_TRUE(log().contains("Show Ad : OnPause"));
}

// Each start of the scene asks for one mission-screen interstitial (the first is skipped) and
// shows the rectangle banner.
TEST_F(AdsTest, EnableAdsAsksForTheMissionSequenceAndTheRectangleEachTimeItsSceneStarts) {
    networks("fill=1,latency=0.1s");
    // Two entries, so that index 1, the mission's, exists; the last value makes a sequence skip
    // its first request.
    std::vector<SequenceSetting> table(2, SequenceSetting{{"EMPTY"}, "EMPTY", true});
    const std::string scene = "{\"name\": \"Range\", \"objects\": [" + manager(table) +
                              R"(, {"name": "Ads here", "components": [{"type": "EnableAds"}]}]})";
    openScene(scene);
    engine->runSeconds(0.5);
    // Counts over the whole log, which is not cleared between the two starts, so the final 1 is
    // the total of both.
    auto requests = [&] {
        int count = 0;
        for (const LogLine& line : log().lines())
            count += line.text.starts_with("ad sequence 1: ");
        return count;
    };
    EXPECT_EQ(requests(), 0) << "skip-first";
    EXPECT_EQ(sdk().onScreen().size(), 1u) << "the rectangle";
    // Taken off the screen first, so the rectangle found after the second start must come from a
    // new show and can't be the one left from the first.
    AdManager::Instance()->HideAdmobBannerRectangle();
    // The first manager outlives the load and has used up its skip, so this start's request goes
    // through; a fresh manager would skip it again.
    openScene(scene);
    engine->runSeconds(0.5);
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(sdk().onScreen().size(), 1u) << "the rectangle again";
}
