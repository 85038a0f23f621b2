#pragma once
// The Facebook interstitial network of the SDK layer: one interstitial object per placement id,
// loaded, shown once, then disposed. Made by AdSdk::facebook().

#include <functional>
#include <memory>
#include <string>

namespace kestrel {

class FacebookInterstitialAd {
public:
    virtual ~FacebookInterstitialAd() = default;
    virtual void loadAd() = 0;
    virtual bool isValid() const = 0;  // loaded and not yet shown
    // Shows the loaded ad; false when there is none.
    virtual bool show() = 0;
    // Lets go of the ad: no report of it arrives afterwards.
    virtual void dispose() = 0;

    std::function<void()> didLoad;
    std::function<void(const std::string& error)> didFailWithError;
    std::function<void()> willLogImpression;
    std::function<void()> didClick;
    std::function<void()> didClose;
    // The ad's screen went away without being closed (the application was left meanwhile).
    std::function<void()> activityDestroyed;
};

class FacebookAudience {
public:
    virtual ~FacebookAudience() = default;
    virtual std::unique_ptr<FacebookInterstitialAd> createInterstitial(
        const std::string& placementId) = 0;
};

}  // namespace kestrel
