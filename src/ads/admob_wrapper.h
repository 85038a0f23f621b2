#pragma once
// The ad manager's side of AdMob: the three banner slots (main, second, rectangle) and the one
// interstitial. A banner slot holds one view; a new request into a slot replaces its view. The
// interstitial reloads itself after each show, and a show that finds none loaded starts a load
// unless one is under way, so a failed load is retried at the next request.

#include <array>
#include <memory>
#include <string>

#include "platform/adsdk/admob.h"

enum class BannerSlot { Main, Second, Rectangle };

class AdMobWrapper {
public:
    explicit AdMobWrapper(kestrel::AdMob& sdk) : sdk_(sdk) {}

    // A new view for the slot, loaded with a fresh request; it shows once its ad arrives.
    void requestBanner(BannerSlot slot, const std::string& unitId, kestrel::AdSize size,
                       kestrel::AdPosition position);
    bool hasBanner(BannerSlot slot) const { return bool(views_[index(slot)]); }
    void showBanner(BannerSlot slot);
    void hideBanner(BannerSlot slot);
    const kestrel::BannerView* banner(BannerSlot slot) const { return views_[index(slot)].get(); }

    void requestInterstitial(const std::string& unitId);
    // Shows the loaded interstitial; false (and a load, when none is under way) without one.
    bool showInterstitial();

private:
    static size_t index(BannerSlot slot) { return size_t(slot); }
    kestrel::AdMob& sdk_;
    std::array<std::unique_ptr<kestrel::BannerView>, 3> views_;
    std::unique_ptr<kestrel::InterstitialAd> interstitial_;
};
