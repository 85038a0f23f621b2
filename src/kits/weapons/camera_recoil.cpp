#include "kits/weapons/camera_recoil.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace kestrel {

void CameraRecoil::describe(Describe<CameraRecoil>& d) {
    d.field("maxKick", &CameraRecoil::maxKick)
        .field("returnSpeed", &CameraRecoil::returnSpeed)
        .op("dorecoil", &CameraRecoil::dorecoil);
}

void CameraRecoil::onStart() {
    rest_ = transform().localRotation();
}

void CameraRecoil::dorecoil(float amount) {
    // A NaN or endless amount must not leave the camera pointing nowhere.
    if (!std::isfinite(amount)) return;
    kick_ = std::clamp(kick_ + std::max(amount, 0.0f), 0.0f, maxKick);
}

void CameraRecoil::onFrame() {
    if (kick_ <= 0) return;
    kick_ = math::lerp(kick_, 0.0f, returnSpeed * engine().time().deltaTime());
    if (kick_ < 0.01f) kick_ = 0;
    // Negative pitch tips the view up.
    transform().setLocalRotation(rest_ * math::fromEuler(-kick_, 0, 0));
}

}  // namespace kestrel
