#include "kits/bulletcam/slow_motion_hits.h"

#include "platform/core/game_object.h"

namespace kestrel {

// Gathered before any is called: a receiver's hit may destroy or re-parent what it hits.
void handSlowMotionHit(GameObject& struck, Transform& bullet) {
    for (SlowMotionHitReceiver* receiver : struck.getComponentsInParent<SlowMotionHitReceiver>())
        receiver->takeSlowMotionHit(struck, bullet);
}

}  // namespace kestrel
