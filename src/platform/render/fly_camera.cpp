#include "platform/render/fly_camera.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"

namespace kestrel {

void FlyCamera::describe(Describe<FlyCamera>& d) {
    d.field("speed", &FlyCamera::speed)
        .field("fastFactor", &FlyCamera::fastFactor)
        .field("lookSpeed", &FlyCamera::lookSpeed);
}

void FlyCamera::onStart() {
    Vector3 angles = transform().eulerAngles();
    pitch_ = angles.x > 180 ? angles.x - 360 : angles.x;
    yaw_ = angles.y;
}

void FlyCamera::onFrame() {
    Input& input = engine().input();
    // Real time, so the view still moves while the game is paused at time scale 0.
    const float delta = engine().time().unscaledDeltaTime();
    if (input.button("Fire2")) {
        yaw_ += input.axisRaw("Mouse X") * lookSpeed;
        // Mouse up reads positive; a positive pitch about x looks down.
        pitch_ = std::clamp(pitch_ - input.axisRaw("Mouse Y") * lookSpeed, -89.0f, 89.0f);
        transform().setRotation(math::fromEuler(pitch_, yaw_, 0));
    }
    Vector3 move = transform().forward() * input.axisRaw("Vertical") +
                   transform().right() * input.axisRaw("Horizontal") +
                   Vector3(0, 1, 0) * input.axisRaw("UpDown");
    float rate = speed * (input.button("Fire3") ? fastFactor : 1);
    transform().setPosition(transform().position() + move * rate * delta);
}

}  // namespace kestrel
