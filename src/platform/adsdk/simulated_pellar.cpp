// The simulated Pellar video network: once initialised with a game id, each placement keeps a
// video loading until one is ready; a shown video reports how it ended, and the placement loads
// the next.

#include "platform/adsdk/simulated_sdk.h"
#include "platform/core/log.h"

namespace kestrel {
namespace {

constexpr Color kPellarColor{0.55f, 0.25f, 0.7f, 1};
const char* const kPlacements[] = {"", "rewardedVideo"};

}  // namespace

bool SimulatedPellar::isSupported() const {
    return sdk_.config.enabled;
}

void SimulatedPellar::initialize(const std::string& gameId) {
    if (initialized_) return;
    if (gameId.empty()) {
        sdk_.log().warning("Pellar video network: no game id given, so it stays off");
        return;
    }
    gameId_ = gameId;
    initialized_ = true;
    for (const char* name : kPlacements) {
        auto placement = std::make_unique<Placement>();
        placement->name = name;
        placement->state = std::make_shared<AdState>();
        placement->state->what = std::string("Pellar placement \"") + (*name ? name : "default") +
                                 "\" of game \"" + gameId_ + "\"";
        placements_.push_back(std::move(placement));
        load(*placements_.back());
    }
}

SimulatedPellar::Placement* SimulatedPellar::find(const std::string& name) {
    for (auto& placement : placements_)
        if (placement->name == name) return placement.get();
    return nullptr;
}

const SimulatedPellar::Placement* SimulatedPellar::find(const std::string& name) const {
    for (const auto& placement : placements_)
        if (placement->name == name) return placement.get();
    return nullptr;
}

// Keeps trying until a video is ready, as the network does on its own.
void SimulatedPellar::load(Placement& placement) {
    const uint64_t serial = placement.state->next();
    placement.ready = false;
    const std::optional<AdError> outcome = sdk_.drawOutcome(gameId_);
    if (outcome == AdError::AdsOff) return;
    Placement* at = &placement;
    if (!outcome)
        sdk_.send(
            placement.state, serial, Report::Loaded, [at] { at->ready = true; },
            sdk_.config.latencySeconds);
    else
        sdk_.send(
            placement.state, serial, Report::Failed,
            [this, at] { sdk_.after(kRetrySeconds, [this, at] { load(*at); }); },
            sdk_.config.latencySeconds);
}

bool SimulatedPellar::isReady(const std::string& placement) const {
    const Placement* found = find(placement);
    return initialized_ && found && found->ready;
}

bool SimulatedPellar::show(const std::string& name, std::function<void(ShowResult)> result) {
    Placement* placement = find(name);
    if (!initialized_ || !placement || !placement->ready || sdk_.screen.showing()) return false;
    const uint64_t serial = placement->state->serial;
    std::weak_ptr<AdState> weak = placement->state;
    // The report of how it ended; a video that fails to play reports that at once.
    auto report = [this, weak, serial, result, placement](ShowResult how) {
        if (auto live = weak.lock())
            sdk_.send(live, serial, Report::Result, [this, result, how, placement] {
                if (result) result(how);
                load(*placement);
            });
    };
    if (sdk_.config.errors && sdk_.random.value() < 0.25f) {
        placement->ready = false;
        report(ShowResult::Failed);
        return true;
    }
    FullScreenAd ad;
    ad.network = "Pellar";
    ad.unit = name.empty() ? gameId_ : name;
    ad.color = kPellarColor;
    if (name.empty()) {
        // The default placement: a video the viewer may skip once its countdown is over.
        ad.look = FullScreenAd::Look::Video;
        ad.length = sdk_.config.videoSeconds;
        ad.skipAfter = sdk_.config.countdownSeconds;
    } else {
        ad.look = FullScreenAd::Look::RewardedVideo;
        ad.length = sdk_.config.videoSeconds;
    }
    ad.closed = [report](bool watched) {
        report(watched ? ShowResult::Finished : ShowResult::Skipped);
    };
    if (!sdk_.screen.open(std::move(ad))) return false;
    placement->ready = false;
    return true;
}

}  // namespace kestrel
