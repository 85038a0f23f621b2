#include "platform/app/backgrounding.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/profile/profile_store.h"

namespace kestrel {

void Backgrounding::update(const WindowEvents& events) {
    if (events.backgrounded && !paused_) {
        paused_ = true;
        engine_.setPaused(true);
        // A phone may end a backgrounded app without a word: keep what the player did now.
        if (engine_.profile().dirty()) (void)engine_.profile().save();
    }
    if (events.resumed && paused_) {
        paused_ = false;
        justResumed_ = true;
        engine_.setPaused(false);
    }
}

double Backgrounding::frameDelta(double measured) {
    if (!justResumed_) return measured;
    justResumed_ = false;
    return std::min(measured, Engine::kHeadlessFrame);
}

}  // namespace kestrel
