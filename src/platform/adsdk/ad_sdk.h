#pragma once
// The ad SDK layer: the three ad networks the game shows ads through (AdMob, Facebook
// interstitials, the Pellar video network), each behind its interface, and the hand-off of their
// reports to the main thread. Behind the interfaces sit simulated networks that behave like real
// ones: loads fill or fail after a latency, and the faults of a real SDK can be switched on
// (reports twice, late, or from a thread of the SDK's own); see AdsConfig and the --ads option.
//
// The ads they show are drawn over everything else (banners at their positions, a full-screen
// interstitial with a countdown and a close control, a rewarded video with its progress bar),
// and they run on the unscaled clock, so a paused game still plays its ad. A full-screen ad and a
// banner take the pointer where they are, so the game's widgets under them do not answer.
//
// The frame: after the frame hooks the networks advance (timers, the close control), due
// reports are sent, and the queue of reports is drained: that is the one point where a report
// reaches the game, always on the main thread. In the GUI phase the ads are added to the 2D
// draw list, after the immediate GUI.

#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/ad_types.h"
#include "platform/adsdk/admob.h"
#include "platform/adsdk/facebook_interstitial.h"
#include "platform/adsdk/main_thread_queue.h"
#include "platform/adsdk/pellar_ads.h"
#include "platform/core/subsystem.h"
#include "platform/ui/ui_rect.h"

namespace kestrel {

class Engine;

// What an ad puts on the screen now, for tests, the bot and the dump.
struct AdOnScreen {
    std::string kind;     // "banner", "interstitial", "video", "rewarded video"
    std::string network;  // "AdMob", "Facebook", "Pellar"
    std::string unit;     // the unit, placement or game id it was loaded for
    UiRect rect;          // in screen pixels
    bool closable = false;
    UiRect closeControl;    // where the close control is, when closable
    float progress = 0;     // a video's share watched, 0..1
    float secondsLeft = 0;  // of the countdown or the video
};

class AdSdk final : public Subsystem {
public:
    explicit AdSdk(Engine& engine);
    ~AdSdk() override;
    static std::unique_ptr<AdSdk> create(Engine& engine);

    std::string_view name() const override { return "adsdk"; }
    int order() const override { return 920; }  // draws after the immediate GUI
    void afterFrameHooks(float deltaTime) override;
    void endGui() override;
    void sceneLoaded(Scene& scene) override;
    void paused(bool paused) override;
    void describeState(StateWriter& out) const override;

    // How the simulated networks behave from now on (loads already under way keep their course).
    void configure(const AdsConfig& config);
    const AdsConfig& config() const;
    // Who closes full-screen ads (the configured viewer, or the default for the devices).
    AdViewer viewer() const;

    AdMob& admob();
    FacebookAudience& facebook();
    PellarAds& pellar();
    // The hand-off to the main thread; networks post their reports here.
    MainThreadQueue& mainThread();

    // Scene loads finished since the engine started: a report tells by it whether the scene it
    // was asked for is still the one loaded.
    long sceneLoads() const;

    std::vector<AdOnScreen> onScreen() const;
    bool fullScreenShowing() const;
    // Closes the full-screen ad the way its close control does; false when there is none or its
    // control is not there yet.
    bool pressClose();

    // Reports that reached a listener, and copies dropped at the hand-off (late, twice, for an ad
    // that is gone).
    size_t reportsDelivered() const;
    size_t reportsDropped() const;
    // Reports sent and not yet handed over: they may still be on the SDK's thread, which the
    // frame never waits for (tests that want them wait, frame by frame).
    size_t reportsInFlight() const;

    struct Impl;  // the simulated networks (simulated_sdk.h)

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel
