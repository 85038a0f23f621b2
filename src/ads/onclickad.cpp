/*
 * Turns a scene trigger into a request to the ad manager: onEnable and OnClick each act only when
 * adTriggerType matches, then request() picks ShowAd or UpdateBanner by category. Those two are
 * also registered as operations, and a call made that way skips both checks.
 */
#include "ads/onclickad.h"

#include "ads/admanager.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"

void OnClickAd::describe(kestrel::Describe<OnClickAd>& d) {
    d.field("adCategory", &OnClickAd::adCategory)
        .field("adTriggerType", &OnClickAd::adTriggerType)
        .field("adType", &OnClickAd::adType)
        .op("OnClick", &OnClickAd::OnClick)
        .op("ShowAd", &OnClickAd::ShowAd)
        .op("UpdateBanner", &OnClickAd::UpdateBanner);
}

void OnClickAd::onEnable() {
    if (adTriggerType == AdTriggerType::OnEnable) request();
}

void OnClickAd::OnClick() {
    if (adTriggerType == AdTriggerType::Click) request();
}

void OnClickAd::request() {
    if (adCategory == AdCategory::Interstitial)
        ShowAd();
    else
        UpdateBanner();
}

void OnClickAd::ShowAd() {
    // Types 5 and 6 name banners, not sequences: they show nothing unless the table is that long.
    if (AdManager* ads = AdManager::Instance()) ads->ShowSequence(int(adType));
    // Logged even without a manager, so it records the request, not an ad shown. The value is used
    // as a position in the name table, so the two must keep the same order from 0.
    engine().log().info(std::string("Show Ad : ") +
                        std::string(enumNames(adType)[size_t(adType)].first));
}

void OnClickAd::UpdateBanner() {
    AdManager* ads = AdManager::Instance();
    // Any type other than ShowBanner hides the main banner, interstitial types included.
    if (adType == AdType::ShowBanner) {
        if (ads) ads->ShowBanner();
        engine().log().info("Show Banner Ad");
    } else {
        if (ads) ads->HideBanner();
        engine().log().info("Hide Banner Ad");
    }
}
