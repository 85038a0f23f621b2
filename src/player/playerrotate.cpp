#include "player/playerrotate.h"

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
    sensitivityX = input.button("Aim") ? aimSens : normalSens;
    rotationX = saneAxis(input.axis("Mouse X"), kMaxLookMotion) * sensitivityX * smooth *
                (engine().time().deltaTime() * speed);
    const float yaw = transform().localEulerAngles().y + rotationX;
    transform().setLocalEulerAngles({0, yaw, 0});
}
