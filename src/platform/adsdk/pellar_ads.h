#pragma once
// The Pellar video network of the SDK layer: initialised once with a game id, it keeps a video
// ready per placement (the default one, and named ones such as "rewardedVideo") and shows it on
// request, reporting how the video ended to the caller when asked to. Made by AdSdk::pellar().

#include <functional>
#include <string>

#include "platform/adsdk/ad_types.h"

namespace kestrel {

class PellarAds {
public:
    virtual ~PellarAds() = default;
    virtual bool isSupported() const = 0;
    virtual bool isInitialized() const = 0;
    // Starts the network for a game; the placements begin loading. An empty id is refused (one
    // warning line) and leaves the network uninitialised.
    virtual void initialize(const std::string& gameId) = 0;
    // The default placement when `placement` is empty.
    virtual bool isReady(const std::string& placement = {}) const = 0;
    // Shows the placement's video when it is ready; `result` (if any) hears how it ended, on the
    // main thread. False when nothing was ready.
    virtual bool show(const std::string& placement = {},
                      std::function<void(ShowResult)> result = {}) = 0;
};

}  // namespace kestrel
