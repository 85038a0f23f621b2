#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_ADSDK
#error "simulated_sdk.h is private to its module: include platform/adsdk/ad_sdk.h instead"
#endif
// The simulated networks behind the SDK interfaces, and what they share: the draw of a load's
// outcome, the timeline of reports on the unscaled clock, the faults on their way to the main
// thread, the gate that lets each report of a request through once, and the screen the ads are
// drawn on.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsdk/ad_screen.h"
#include "platform/adsdk/ad_sdk.h"
#include "platform/core/random.h"

namespace kestrel {

class Engine;
class Log;

// The kinds of report, for the gate and the log lines.
enum class Report { Loaded, Failed, Opened, Closed, Rewarded, Impression, Clicked, Gone, Result };
const char* reportName(Report report);

// One ad object's side of the hand-off: the request its reports must belong to, and which of
// them have arrived. Shared with the reports under way, which hold it weakly: once the ad object
// is gone, its reports find nothing and are dropped.
struct AdState {
    std::string what;  // "AdMob banner \"unit\"", for log lines
    uint64_t serial = 0;
    std::vector<Report> delivered;  // of the current request
    uint64_t next() {
        delivered.clear();
        return ++serial;
    }
};

// A thread of the SDK's own, as a real SDK reports from: it takes reports and posts them to the
// main thread's queue.
class SdkThread {
public:
    explicit SdkThread(MainThreadQueue& queue);
    ~SdkThread();
    void post(std::function<void()> report);

private:
    void run();
    MainThreadQueue& queue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> reports_;
    bool stop_ = false;
    std::thread thread_;  // last: starts once the rest is made
};

class SimulatedAdMob;
class SimulatedFacebook;
class SimulatedPellar;

struct AdSdk::Impl {
    Impl(Engine& engine, AdSdk& sdk);
    ~Impl();

    // ---- what the networks share
    // A load's outcome: none when it filled, else why it failed.
    std::optional<AdError> drawOutcome(const std::string& unit);
    // Sends a report of `state`'s request `serial` after `delay` seconds of unscaled time; it
    // reaches `deliver` on the main thread, once, if the request is still current then.
    void send(const std::shared_ptr<AdState>& state, uint64_t serial, Report kind,
              std::function<void()> deliver, double delay = 0);
    // Runs `work` on the main thread after `delay` seconds (a network's own retries; no faults).
    void after(double delay, std::function<void()> work);
    double now() const;
    Log& log();

    // ---- the frame
    void sendDue();
    // The application went to the background: a full-screen ad's screen goes with it.
    void leaveApplication();
    void admit(const std::weak_ptr<AdState>& weak, uint64_t serial, Report kind,
               const std::function<void()>& deliver, bool late);

    Engine& engine;
    AdSdk& sdk;
    AdsConfig config;
    Random random;
    MainThreadQueue queue;
    std::unique_ptr<SdkThread> thread;  // made when the thread fault is first used
    AdScreen screen;
    long sceneLoads = 0;
    size_t delivered = 0, dropped = 0;
    // Reports posted and not yet through the gate (some may be on the SDK's thread).
    std::atomic<size_t> inFlight{0};

    struct Pending {
        double due;
        std::function<void()> work;  // posts the report (or runs a retry)
    };
    std::vector<Pending> pending;

    std::unique_ptr<SimulatedAdMob> admob;
    std::unique_ptr<SimulatedFacebook> facebook;
    std::unique_ptr<SimulatedPellar> pellar;
};

// ---- the networks ------------------------------------------------------------------------------

class SimulatedBanner;

class SimulatedAdMob final : public AdMob {
public:
    explicit SimulatedAdMob(AdSdk::Impl& sdk);
    ~SimulatedAdMob() override;
    void initialize() override;
    std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    RewardBasedVideoAd& rewardBasedVideo() override;
    AdSize anchoredAdaptiveBannerSize(Orientation orientation, int widthDp) const override;
    Orientation orientation() const override;
    float deviceScale() const override;
    bool initialized() const { return initialized_; }

    // The banner views that are on the screen now, in the order they were made.
    std::vector<ShownBanner> shownBanners() const;
    void add(SimulatedBanner& banner) { banners_.push_back(&banner); }
    void remove(SimulatedBanner& banner);

private:
    AdSdk::Impl& sdk_;
    std::vector<SimulatedBanner*> banners_;
    std::unique_ptr<RewardBasedVideoAd> video_;
    bool initialized_ = false;
};

class SimulatedFacebook final : public FacebookAudience {
public:
    explicit SimulatedFacebook(AdSdk::Impl& sdk) : sdk_(sdk) {}
    std::unique_ptr<FacebookInterstitialAd> createInterstitial(
        const std::string& placementId) override;

private:
    AdSdk::Impl& sdk_;
};

class SimulatedPellar final : public PellarAds {
public:
    explicit SimulatedPellar(AdSdk::Impl& sdk) : sdk_(sdk) {}
    bool isSupported() const override;
    bool isInitialized() const override { return initialized_; }
    void initialize(const std::string& gameId) override;
    bool isReady(const std::string& placement) const override;
    bool show(const std::string& placement, std::function<void(ShowResult)> result) override;

    static constexpr double kRetrySeconds = 5;

private:
    struct Placement {
        std::string name;
        std::shared_ptr<AdState> state;
        bool ready = false;
    };
    Placement* find(const std::string& name);
    const Placement* find(const std::string& name) const;
    void load(Placement& placement);

    AdSdk::Impl& sdk_;
    std::string gameId_;
    bool initialized_ = false;
    std::vector<std::unique_ptr<Placement>> placements_;
};

}  // namespace kestrel
