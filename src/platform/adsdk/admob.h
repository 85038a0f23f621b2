#pragma once
// The AdMob network of the SDK layer: banner views, interstitials, and the one rewarded-video
// object of the process. Loads answer later through the listeners (ad_events.h); whether an ad is
// loaded can also be asked at any time. Made by AdSdk::admob().

#include <memory>
#include <string>

#include "platform/adsdk/ad_events.h"
#include "platform/adsdk/ad_types.h"

namespace kestrel {

// One banner slot: made for a unit, size and position; shown once its ad has loaded, unless it is
// hidden. Destroying the view takes its banner off the screen.
class BannerView {
public:
    virtual ~BannerView() = default;
    // A fresh request; the previous ad of the view (if any) stays until the new one arrives.
    virtual void loadAd() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isLoaded() const = 0;
    virtual bool isVisible() const = 0;  // loaded, not hidden: on the screen
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;
    AdListeners listeners;
};

// A full-screen ad between screens: load, then show when loaded.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void loadAd() = 0;
    virtual bool isLoaded() const = 0;
    virtual bool isLoading() const = 0;
    // Shows the loaded ad; false (and nothing shown) when none is loaded.
    virtual bool show() = 0;
    AdListeners listeners;
};

// A rewarded video: `rewarded` comes once, when the video was watched to its end (before
// `closed`); a video closed early reports only `closed`.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void loadAd(const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual bool show() = 0;
    AdListeners listeners;
    std::function<void(const AdReward&)> rewarded;
};

class AdMob {
public:
    virtual ~AdMob() = default;
    // Starts the SDK; no completion report is needed. Loads before it work too.
    virtual void initialize() = 0;
    virtual std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    // The SDK's single rewarded-video object.
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
    // The anchored adaptive banner for a width in dp, for the orientation given.
    virtual AdSize anchoredAdaptiveBannerSize(Orientation orientation, int widthDp) const = 0;
    virtual Orientation orientation() const = 0;
    // Pixels per dp on this screen.
    virtual float deviceScale() const = 0;
};

}  // namespace kestrel
