/*
 * Banner calls go to the view held in the slot, so a show or hide before that slot's first request
 * does nothing. The interstitial runs in a cycle: a request creates and loads it, a show presents
 * it, and its closed report starts the next load.
 */
#include "ads/admob_wrapper.h"

void AdMobWrapper::requestBanner(BannerSlot slot, const std::string& unitId, kestrel::AdSize size,
                                 kestrel::AdPosition position) {
    std::unique_ptr<kestrel::BannerView>& view = views_[index(slot)];
    view = sdk_.createBanner(unitId, size, position);
    view->loadAd();
}

void AdMobWrapper::showBanner(BannerSlot slot) {
    if (kestrel::BannerView* view = views_[index(slot)].get()) view->show();
}

void AdMobWrapper::hideBanner(BannerSlot slot) {
    if (kestrel::BannerView* view = views_[index(slot)].get()) view->hide();
}

void AdMobWrapper::requestInterstitial(const std::string& unitId) {
    interstitial_ = sdk_.createInterstitial(unitId);
    // The handler refers to the ad that holds it, not to this wrapper, so a later request cannot
    // redirect it to another ad.
    kestrel::InterstitialAd& ad = *interstitial_;
    // The next one loads while the player is back in the game.
    ad.listeners.closed = [&ad] { ad.loadAd(); };
    ad.loadAd();
}

bool AdMobWrapper::showInterstitial() {
    if (!interstitial_) return false;
    if (interstitial_->isLoaded()) return interstitial_->show();
    if (!interstitial_->isLoading()) interstitial_->loadAd();
    return false;
}
