// The manager as the shipped scenes place it: the template's sequence table with its fixed
// numbering, every network and unit named, and the mission's buttons that ask for ads.

#include <gtest/gtest.h>

#include "ads/adnetwork.h"
#include "ads/onclickad.h"
#include "ads_fixture.h"
#include "platform/ui/button.h"

using namespace kestrel;

// Opens a scene that holds nothing but the template, so what is checked is the template's own data
// and not what a scene sets over it.
TEST_F(AdsTest, TheTemplateHoldsTheWholeSequenceTableWithRewardedVideosInSequenceTwo) {
    openScene(R"({"name": "Placed", "objects": [{"template": "AdManager"}]})");
    AdManager* ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_EQ(ads->adSequences.size(), 5u) << "menu, mission, rewarded, result, exit";
    for (size_t n = 0; n < ads->adSequences.size(); ++n) {
        const AdSequence* sequence = ads->adSequences[n].get();
        ASSERT_NE(sequence, nullptr) << n;
        // Fatal checks guard the pointer before it is used; the name checks below are not fatal,
        // so one run lists each unknown network with its sequence number.
        ASSERT_FALSE(sequence->adSequence.empty()) << n;
        for (const std::string& name : sequence->adSequence)
            EXPECT_TRUE(adNetworkNamed(name)) << n << ": " << name;
        EXPECT_TRUE(adNetworkNamed(sequence->failOver)) << n;
    }
    // Index 2 is the sequence the reward tests show to pay a reward, so a network of another kind
    // here would leave the player without a video to earn it from.
    for (const std::string& name : ads->adSequences[2]->adSequence)
        EXPECT_TRUE(name == "ADMOBREWARDEDVIDEO" || name == "PELLARADSREWARDEDVIDEO") << name;
    EXPECT_FALSE(ads->adSequences[2]->skipFirst) << "a video the player asks for always plays";
    for (const std::string* unit :
         {&ads->aSAdmobBannerID, &ads->aSAdmobBannerID02, &ads->aSAdmobRectangleBannerID,
          &ads->aSAdmobInterstitialID, &ads->aSAdmobRewardedID, &ads->aSPellarAdsID,
          &ads->FbInterstitialID})
        EXPECT_FALSE(unit->empty());
    // Comes last so that it covers the whole load: a single warning logged while the template was
    // set up fails the test.
    EXPECT_EQ(log().count(LogLevel::Warning), 0u);
}

TEST_F(AdsTest, TheMissionsLeavingButtonsAskForTheirInterstitials) {
    networks("off");
    ASSERT_TRUE(engine->openScene("Industrial_map"));
    ASSERT_NE(AdManager::Instance(), nullptr) << "the mission scene holds one";
    EXPECT_FALSE(AdManager::Instance()->admobBanner) << "no banner over the fight";
    const std::pair<const char*, AdType> buttons[] = {
        {"MissionHUD/PausePenal/Box/Exit", AdType::ExitGame},
        {"MissionHUD/FailPenal/Box/Home", AdType::LevelFailedComplete},
        {"MissionHUD/Completepenal/Box/Home", AdType::LevelFailedComplete},
    };
    for (const auto& [path, type] : buttons) {
        // The search starts at MissionHUD's own transform, so that first part and its slash are
        // cut off: "MissionHUD/PausePenal/Box/Exit" is looked up as "PausePenal/Box/Exit".
        Transform* found =
            engine->find("MissionHUD")
                ->transform()
                .find(std::string_view(path).substr(std::string_view("MissionHUD/").size()));
        ASSERT_NE(found, nullptr) << path;
        const OnClickAd* ad = found->gameObject().getComponent<OnClickAd>();
        ASSERT_NE(ad, nullptr) << path;
        EXPECT_EQ(ad->adType, type) << path;
        EXPECT_EQ(ad->adTriggerType, AdTriggerType::Click) << path;
        const Button* button = found->gameObject().getComponent<Button>();
        ASSERT_NE(button, nullptr);
        // One matching binding is enough, so a button may do other things on the same click. The
        // target is compared by address: a binding to the OnClick of another object does not
        // count.
        bool bound = false;
        for (const Binding& binding : button->onClick)
            bound |= binding.operation == "OnClick" && binding.target.get() == &found->gameObject();
        EXPECT_TRUE(bound) << path << ": its click reaches its OnClickAd";
    }
}
