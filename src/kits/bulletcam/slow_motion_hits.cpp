#include "kits/bulletcam/slow_motion_hits.h"

namespace kestrel {

namespace {
SlowMotionHitRule currentRule = nullptr;
}

void setSlowMotionHitRule(SlowMotionHitRule rule) {
    currentRule = rule;
}
SlowMotionHitRule slowMotionHitRule() {
    return currentRule;
}

}  // namespace kestrel
