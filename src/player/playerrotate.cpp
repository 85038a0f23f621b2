/*
 * Turns this frame's mouse motion into a yaw step for the body and hands the matching pitch
 * factors to the camera rig's CameraLook, so both directions obey the same settings.
 */
#include "player/playerrotate.h"

#include "frontend/settings/settings.h"
#include "kits/weapons/camera_look.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "player/input_axes.h"

using namespace kestrel;

namespace {
// Mouse motion is not a -1..1 stick; this only stops a broken reading from spinning the body.
const float kMaxLookMotion = 1000;
}  // namespace

void playerrotate::describe(Describe<playerrotate>& d) {
    d.field("aimSens", &playerrotate::aimSens)
        .field("normalSens", &playerrotate::normalSens)
        .field("speed", &playerrotate::speed)
        .field("smooth", &playerrotate::smooth);
}

void playerrotate::onFrame() {
    Input& input = engine().input();
    const bool aiming = input.button("Aim");
    const Settings& settings = engine().subsystem<Settings>();
    sensitivityX = (aiming ? aimSens : normalSens) * settings.yawFactor(aiming);
    // With motion 2, sensitivity 6, smooth 0.5, speed 1 and dt 0.02 the step is 0.12 degrees.
    rotationX = saneAxis(input.axis("Mouse X"), kMaxLookMotion) * sensitivityX * smooth *
                (engine().time().deltaTime() * speed);
    // The rig's vertical look follows the same settings.
    if (!look) look = gameObject().getComponentInChildren<CameraLook>(true);
    // Written each frame, so a changed setting takes effect at once.
    if (look) {
        look->hipFactor = settings.pitchFactor(false);
        look->aimedFactor = settings.pitchFactor(true);
    }
    const float yaw = transform().localEulerAngles().y + rotationX;
    // Pitch and roll are set to zero, which keeps the body upright.
    transform().setLocalEulerAngles({0, yaw, 0});
}
