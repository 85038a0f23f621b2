#pragma once
// The listeners an ad object reports to. Every report reaches them on the main thread, at the
// frame's hand-off point (AdSdk drains its queue after the frame hooks), however the network
// sent it; a report that no longer fits its request (a second copy, a late one for a request that
// was replaced, one for an ad object that is gone) is dropped there with one info line, so a
// listener sees each report of a request at most once.

#include <functional>
#include <string>

#include "platform/adsdk/ad_types.h"

namespace kestrel {

struct AdListeners {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failedToLoad;
    std::function<void()> opened;  // a full-screen ad covers the game, a banner is on screen
    std::function<void()> closed;  // the player closed a full-screen ad
};

}  // namespace kestrel
