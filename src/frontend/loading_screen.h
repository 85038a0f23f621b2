#pragma once
// What the loading screens share: a bar and a percentage that advance with time, not with the
// real load, so a screen holds the player for its minimum time however fast the load is; and the
// timed load that waits, shows the rectangle ad, waits again and then loads its scene in the
// background, the bar following the load's progress until the new scene replaces this one.

#include <memory>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kestrel {
class AsyncLoad;
}

class LoadingBarScreen : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::Image> loadingBar;  // fill 0..1
    kestrel::Ref<kestrel::Text> Loadingpercent;

    // "37%": a fill shown as a whole percentage, truncated toward zero and kept within 0..100.
    static std::string percentText(float fill);

    static void describe(kestrel::Describe<LoadingBarScreen>& d) {
        d.field("loadingBar", &LoadingBarScreen::loadingBar)
            .field("Loadingpercent", &LoadingBarScreen::Loadingpercent);
    }

protected:
    // The time sequence: each frame adds the frame time to t and shows t / maxLoadingTime on the
    // bar and the percentage, after the frame is drawn; the last pass shows 100%. `logFill`
    // writes each pass's fill to the log as well.
    kestrel::Sequence fillOverTime(float maxLoadingTime, bool logFill);
    // The load sequence: waits 3 s, shows the rectangle banner, waits `maxLoadingTime`, then
    // loads the scene of build index `buildIndex` (or, when negative, the one named
    // `sceneName`) in the background, the bar following its progress before each frame is drawn.
    kestrel::Sequence loadAfter(float maxLoadingTime, int buildIndex, std::string sceneName);

    std::shared_ptr<kestrel::AsyncLoad> async;
};
