#pragma once
// A control or panel that asks the ad manager for an ad without code of its own screen: on its
// click or whenever it is enabled, as set, either an interstitial of the sequence its `adType`
// numbers, or the main banner shown (`ShowBanner`) or hidden (any other type).

#include "platform/core/behaviour.h"

enum class AdType {
    Menu = 0,
    LevelScreen = 1,
    OnPause = 2,
    LevelFailedComplete = 3,
    ExitGame = 4,
    ShowBanner = 5,
    HideBanner = 6,
};
inline kestrel::EnumNames<AdType> enumNames(AdType) {
    return {{"Menu", AdType::Menu},
            {"LevelScreen", AdType::LevelScreen},
            {"OnPause", AdType::OnPause},
            {"LevelFailedComplete", AdType::LevelFailedComplete},
            {"ExitGame", AdType::ExitGame},
            {"ShowBanner", AdType::ShowBanner},
            {"HideBanner", AdType::HideBanner}};
}

// When the request runs: on the control's click, or whenever the object is enabled.
enum class AdTriggerType { Click = 0, OnEnable = 1 };
inline kestrel::EnumNames<AdTriggerType> enumNames(AdTriggerType) {
    return {{"Click", AdTriggerType::Click}, {"OnEnable", AdTriggerType::OnEnable}};
}

enum class AdCategory { Banner = 0, Interstitial = 1 };
inline kestrel::EnumNames<AdCategory> enumNames(AdCategory) {
    return {{"Banner", AdCategory::Banner}, {"Interstitial", AdCategory::Interstitial}};
}

class OnClickAd : public kestrel::Behaviour {
public:
    AdCategory adCategory = AdCategory::Interstitial;
    AdTriggerType adTriggerType = AdTriggerType::Click;
    AdType adType = AdType::Menu;

    void onEnable() override;
    // Bound to the control's click in the scene.
    void OnClick();
    void ShowAd();
    void UpdateBanner();

    static void describe(kestrel::Describe<OnClickAd>& d);

private:
    void request();
};
