/*
 * Accumulates vertical mouse motion into a clamped pitch and writes it to the node each frame,
 * replacing whatever local rotation the node had.
 */
#include "kits/weapons/camera_look.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

namespace kestrel {

void CameraLook::describe(Describe<CameraLook>& d) {
    d.field("sensitivityY", &CameraLook::sensitivityY)
        .field("minimumY", &CameraLook::minimumY)
        .field("maximumY", &CameraLook::maximumY);
}

void CameraLook::onFrame() {
    const Input& input = engine().input();
    const float motion = input.axis("Mouse Y") * (input.button("Aim") ? aimedFactor : hipFactor);
    // A NaN would pass through the clamp and stay in pitch_ for good, so a frame with non-finite
    // motion keeps the old angle.
    if (std::isfinite(motion))
        pitch_ = std::clamp(pitch_ + motion * sensitivityY, minimumY, maximumY);
    // Up is a negative pitch about x.
    transform().setLocalEulerAngles({-pitch_, 0, 0});
}

}  // namespace kestrel
