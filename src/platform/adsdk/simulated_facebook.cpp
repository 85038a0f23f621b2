// The simulated Facebook interstitial network: one ad object per placement, loaded, shown once,
// disposed.

#include "platform/adsdk/simulated_sdk.h"

namespace kestrel {
namespace {

// Acts out the life of one Facebook interstitial per object: loadAd draws an outcome and sends the
// answer after the latency, show hands a loaded ad to the shared screen, and the screen's
// callbacks become further reports. These reports depend on state_, which carries the current
// request's serial; dispose resets it, which silences the object for good.
constexpr Color kFacebookColor{0.23f, 0.35f, 0.6f, 1};

class SimulatedFacebookInterstitial final : public FacebookInterstitialAd {
public:
    SimulatedFacebookInterstitial(AdSdk::Impl& sdk, std::string placement)
        : sdk_(sdk), placement_(std::move(placement)), state_(std::make_shared<AdState>()) {
        state_->what = "Facebook interstitial \"" + placement_ + "\"";
    }

    void loadAd() override {
        // After dispose there is no state to report through, so a load does nothing and gets no
        // answer.
        if (!state_) return;
        const uint64_t serial = state_->next();
        loaded_ = false;
        const std::optional<AdError> outcome = sdk_.drawOutcome(placement_);
        const double latency = outcome == AdError::AdsOff ? 0 : sdk_.config.latencySeconds;
        if (!outcome)
            sdk_.send(
                state_, serial, Report::Loaded,
                [this] {
                    // Set before didLoad runs, so the handler can already call show().
                    loaded_ = true;
                    if (didLoad) didLoad();
                },
                latency);
        else
            sdk_.send(
                state_, serial, Report::Failed,
                [this, error = std::string(adErrorText(*outcome))] {
                    if (didFailWithError) didFailWithError(error);
                },
                latency);
    }
    bool isValid() const override { return state_ && loaded_; }
    bool show() override {
        if (!isValid() || sdk_.screen.showing()) return false;
        const uint64_t serial = state_->serial;
        std::weak_ptr<AdState> weak = state_;
        FullScreenAd ad;
        ad.look = FullScreenAd::Look::Interstitial;
        ad.network = "Facebook";
        ad.unit = placement_;
        ad.color = kFacebookColor;
        ad.length = sdk_.config.countdownSeconds;
        // The three screen callbacks lock the state before they use `this`, because the screen may
        // still hold them after the ad object is gone. Leaving the application reaches
        // activityDestroyed through `gone`, not didClose.
        ad.closed = [this, weak, serial](bool) {
            if (auto live = weak.lock())
                sdk_.send(live, serial, Report::Closed, [this] {
                    if (didClose) didClose();
                });
        };
        ad.clicked = [this, weak, serial] {
            if (auto live = weak.lock())
                sdk_.send(live, serial, Report::Clicked, [this] {
                    if (didClick) didClick();
                });
        };
        ad.gone = [this, weak, serial] {
            if (auto live = weak.lock())
                sdk_.send(live, serial, Report::Gone, [this] {
                    if (activityDestroyed) activityDestroyed();
                });
        };
        // When the screen refuses, loaded_ stays true and the ad can be shown later.
        if (!sdk_.screen.open(std::move(ad))) return false;
        loaded_ = false;
        sdk_.send(state_, serial, Report::Impression, [this] {
            if (willLogImpression) willLogImpression();
        });
        return true;
    }
    void dispose() override {
        // This object holds the lasting reference to the state, so callbacks and reports that hold
        // it weakly can no longer lock it. An ad still on the screen is not closed here.
        state_.reset();  // reports under way find nothing now
        loaded_ = false;
    }

private:
    AdSdk::Impl& sdk_;
    std::string placement_;
    std::shared_ptr<AdState> state_;
    bool loaded_ = false;
};

}  // namespace

std::unique_ptr<FacebookInterstitialAd> SimulatedFacebook::createInterstitial(
    const std::string& placementId) {
    return std::make_unique<SimulatedFacebookInterstitial>(sdk_, placementId);
}

}  // namespace kestrel
