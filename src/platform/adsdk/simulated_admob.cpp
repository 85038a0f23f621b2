// The simulated AdMob network: banner views, interstitials and the one rewarded video.

#include <algorithm>
#include <cmath>

#include "platform/adsdk/simulated_sdk.h"
#include "platform/core/engine.h"

namespace kestrel {
namespace {

// Lets the program load and show AdMob ads with no real ad behind them. A load draws its outcome
// at once in startLoad, but the ad changes state only when the Loaded or Failed report comes back
// through AdSdk::Impl::send. Full-screen ads then pass through fullScreen, which attaches the
// callbacks, and openOnce, which hands them to the shared screen; banners are listed by
// shownBanners instead. Each ad object owns an AdState, whose serial ties reports to the request
// they belong to.
constexpr Color kInterstitialColor{0.95f, 0.55f, 0.1f, 1};
constexpr Color kVideoColor{0.2f, 0.65f, 0.3f, 1};

// Shared by the three kinds: a load that answers after the latency, filled or not.
template <class OnLoaded>
void startLoad(AdSdk::Impl& sdk, const std::shared_ptr<AdState>& state, const std::string& unit,
               AdListeners& listeners, bool& loading, OnLoaded onLoaded) {
    // A new serial also empties the list of delivered reports, so this request may report Loaded
    // again while answers to an earlier one no longer match.
    const uint64_t serial = state->next();
    loading = true;
    const std::optional<AdError> outcome = sdk.drawOutcome(unit);
    // An empty outcome means the load filled, and it compares unequal to AdsOff, so filled and
    // ordinary failed loads both wait latencySeconds (0.5 by default); only ads being off answers
    // with no delay.
    const double latency = outcome == AdError::AdsOff ? 0 : sdk.config.latencySeconds;
    if (!outcome) {
        // The lambda refers to members of the ad object and may run after loadAd has returned. It
        // relies on that object owning the state: once the object is gone, the weakly held state
        // is too, and the report is dropped.
        sdk.send(
            state, serial, Report::Loaded,
            [&listeners, &loading, onLoaded] {
                // The flags change before the listener is called, so a handler sees isLoaded() as
                // true and may start another load without its loading flag being cleared
                // afterwards.
                loading = false;
                onLoaded();
                if (listeners.loaded) listeners.loaded();
            },
            latency);
    } else {
        const std::string error = adErrorText(*outcome);
        sdk.send(
            state, serial, Report::Failed,
            [&listeners, &loading, error] {
                loading = false;
                if (listeners.failedToLoad) listeners.failedToLoad(error);
            },
            latency);
    }
}

}  // namespace

// ---- banners ----------------------------------------------------------------------------------

class SimulatedBanner final : public BannerView {
public:
    SimulatedBanner(AdSdk::Impl& sdk, SimulatedAdMob& network, std::string unit, AdSize size,
                    AdPosition position)
        : sdk_(sdk),
          network_(network),
          unit_(std::move(unit)),
          size_(size),
          position_(position),
          state_(std::make_shared<AdState>()) {
        state_->what = "AdMob banner \"" + unit_ + "\"";
        // The network keeps a plain pointer to this view until the destructor removes it, so the
        // network has to outlive the view.
        network_.add(*this);
    }
    ~SimulatedBanner() override { network_.remove(*this); }

    void loadAd() override {
        // loaded_ is left alone, so a banner already on the screen stays there during the reload,
        // and also if the reload fails.
        startLoad(sdk_, state_, unit_, listeners, loading_, [this] { loaded_ = true; });
    }
    void show() override { hidden_ = false; }
    void hide() override { hidden_ = true; }
    bool isLoaded() const override { return loaded_; }
    bool isVisible() const override { return loaded_ && !hidden_; }
    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }
    const std::string& unit() const { return unit_; }

private:
    AdSdk::Impl& sdk_;
    SimulatedAdMob& network_;
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    std::shared_ptr<AdState> state_;
    bool loaded_ = false, loading_ = false, hidden_ = false;
};

// ---- interstitials ------------------------------------------------------------------------------

namespace {

// A full-screen ad of one request: opened now, closed when the screen says so. The ad screen's
// callbacks hold the state weakly, so an ad object that is gone hears nothing.
FullScreenAd fullScreen(AdSdk::Impl& sdk, const std::shared_ptr<AdState>& state, uint64_t serial,
                        FullScreenAd::Look look, const std::string& unit, Color color,
                        double length, AdListeners& listeners) {
    FullScreenAd ad;
    ad.look = look;
    ad.network = "AdMob";
    ad.unit = unit;
    ad.color = color;
    ad.length = length;
    std::weak_ptr<AdState> weak = state;
    // The flag is ignored: an interstitial has no reward, and the rewarded video learns of a full
    // viewing through its separate finished callback.
    ad.closed = [&sdk, weak, serial, &listeners](bool) {
        if (std::shared_ptr<AdState> live = weak.lock())
            sdk.send(live, serial, Report::Closed, [&listeners] {
                if (listeners.closed) listeners.closed();
            });
    };
    return ad;
}

// Puts the loaded ad on the screen and reports it opened; a loaded ad shows once. False when
// another full-screen ad is up.
bool openOnce(AdSdk::Impl& sdk, const std::shared_ptr<AdState>& state, FullScreenAd ad,
              AdListeners& listeners, bool& loaded) {
    // A refusal leaves `loaded` set, so the same ad can be shown later; only an accepted ad is
    // used up and needs a new load.
    if (!sdk.screen.open(std::move(ad))) return false;
    loaded = false;
    sdk.send(state, state->serial, Report::Opened, [&listeners] {
        if (listeners.opened) listeners.opened();
    });
    return true;
}

}  // namespace

class SimulatedInterstitial final : public InterstitialAd {
public:
    SimulatedInterstitial(AdSdk::Impl& sdk, std::string unit)
        : sdk_(sdk), unit_(std::move(unit)), state_(std::make_shared<AdState>()) {
        state_->what = "AdMob interstitial \"" + unit_ + "\"";
    }
    void loadAd() override {
        // Unlike a banner, an interstitial gives up its earlier ad as soon as a new load begins,
        // so a failed reload leaves nothing to show.
        loaded_ = false;
        startLoad(sdk_, state_, unit_, listeners, loading_, [this] { loaded_ = true; });
    }
    bool isLoaded() const override { return loaded_; }
    bool isLoading() const override { return loading_; }
    bool show() override {
        if (!loaded_ || sdk_.screen.showing()) return false;
        // Showing does not start a new request: Opened and Closed carry the serial of the load
        // that brought the ad.
        const uint64_t serial = state_->serial;
        return openOnce(sdk_, state_,
                        fullScreen(sdk_, state_, serial, FullScreenAd::Look::Interstitial, unit_,
                                   kInterstitialColor, sdk_.config.countdownSeconds, listeners),
                        listeners, loaded_);
    }

private:
    AdSdk::Impl& sdk_;
    std::string unit_;
    std::shared_ptr<AdState> state_;
    bool loaded_ = false, loading_ = false;
};

// ---- the rewarded video -----------------------------------------------------------------------

class SimulatedRewardedVideo final : public RewardBasedVideoAd {
public:
    explicit SimulatedRewardedVideo(AdSdk::Impl& sdk)
        : sdk_(sdk), state_(std::make_shared<AdState>()) {
        state_->what = "AdMob rewarded video";
    }
    void loadAd(const std::string& unitId) override {
        unit_ = unitId;
        loaded_ = false;
        startLoad(sdk_, state_, unit_, listeners, loading_, [this] { loaded_ = true; });
    }
    bool isLoaded() const override { return loaded_; }
    bool show() override {
        if (!loaded_ || sdk_.screen.showing()) return false;
        const uint64_t serial = state_->serial;
        FullScreenAd ad = fullScreen(sdk_, state_, serial, FullScreenAd::Look::RewardedVideo, unit_,
                                     kVideoColor, sdk_.config.videoSeconds, listeners);
        std::weak_ptr<AdState> weak = state_;
        // `this` is used only once the weak state has been locked, since the screen may still hold
        // this callback after the video object is gone. The reward shares its serial with the
        // close report, and the gate passes it once even if the duplicate fault repeats it.
        ad.finished = [this, weak, serial] {
            if (std::shared_ptr<AdState> live = weak.lock())
                sdk_.send(live, serial, Report::Rewarded, [this] {
                    if (rewarded) rewarded(AdReward{"coins", 1});
                });
        };
        return openOnce(sdk_, state_, std::move(ad), listeners, loaded_);
    }

private:
    AdSdk::Impl& sdk_;
    std::string unit_;
    std::shared_ptr<AdState> state_;
    bool loaded_ = false, loading_ = false;
};

// ---- the network --------------------------------------------------------------------------------

SimulatedAdMob::SimulatedAdMob(AdSdk::Impl& sdk)
    : sdk_(sdk), video_(std::make_unique<SimulatedRewardedVideo>(sdk)) {}

SimulatedAdMob::~SimulatedAdMob() = default;

void SimulatedAdMob::initialize() {
    initialized_ = true;
}

std::unique_ptr<BannerView> SimulatedAdMob::createBanner(const std::string& unitId, AdSize size,
                                                         AdPosition position) {
    return std::make_unique<SimulatedBanner>(sdk_, *this, unitId, size, position);
}

std::unique_ptr<InterstitialAd> SimulatedAdMob::createInterstitial(const std::string& unitId) {
    return std::make_unique<SimulatedInterstitial>(sdk_, unitId);
}

RewardBasedVideoAd& SimulatedAdMob::rewardBasedVideo() {
    // Each call returns the same object, so listeners set by one user replace those of another.
    return *video_;
}

Orientation SimulatedAdMob::orientation() const {
    const Vector2 screen = sdk_.screen.screenSize();
    // A square screen counts as portrait.
    return screen.x > screen.y ? Orientation::Landscape : Orientation::Portrait;
}

float SimulatedAdMob::deviceScale() const {
    return sdk_.screen.scale();
}

// Our networks' adaptive banner: as wide as asked, and as tall as a banner of that width reads
// well: a sixth of the width in portrait, a sixteenth in landscape, 50 to 90 dp.
AdSize SimulatedAdMob::anchoredAdaptiveBannerSize(Orientation orientation, int widthDp) const {
    const int width = std::max(widthDp, 0);
    // Portrait 360 dp gives 360 / 6 = 60, and 320 gives 53, as the division drops the fraction.
    // Landscape 640 gives 40, raised to 50; portrait 800 gives 133, cut to 90. A negative width
    // has become 0 and gets height 50.
    const int height =
        std::clamp(orientation == Orientation::Portrait ? width / 6 : width / 16, 50, 90);
    return {width, height, "adaptive banner"};
}

std::vector<ShownBanner> SimulatedAdMob::shownBanners() const {
    std::vector<ShownBanner> shown;
    for (const SimulatedBanner* banner : banners_)
        if (banner->isVisible())
            shown.push_back({"AdMob", banner->unit(), banner->size(), banner->position()});
    return shown;
}

void SimulatedAdMob::remove(SimulatedBanner& banner) {
    // std::remove keeps the order of the remaining views, which shownBanners relies on; a view
    // that is not in the list changes nothing.
    banners_.erase(std::remove(banners_.begin(), banners_.end(), &banner), banners_.end());
}

}  // namespace kestrel
