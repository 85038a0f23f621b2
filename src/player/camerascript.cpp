/*
 * Moves its object part of the way to the selected view on each physics step. The selection is
 * read afresh every step, so changing it mid-glide bends the path toward the new view. With no
 * usable view the transform is left alone.
 */
#include "player/camerascript.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/math.h"

using namespace kestrel;

void CameraScript::describe(Describe<CameraScript>& d) {
    d.field("CameraViews", &CameraScript::CameraViews)
        .field("CameraViewNum", &CameraScript::CameraViewNum)
        .field("Speed", &CameraScript::Speed)
        .field("RotateSpeed", &CameraScript::RotateSpeed);
}

void CameraScript::onPhysicsStep() {
    if (CameraViews.empty()) {
        warned_.warning(engine().log(), [&] {
            return "CameraScript on \"" + gameObject().name() +
                   "\": CameraViews is empty; the camera stays where it is";
        });
        return;
    }
    // Must follow the empty check, which keeps the upper bound from being -1. The result is
    // written back: with 3 views, 7 becomes 2.
    CameraViewNum = std::clamp(CameraViewNum, 0, int(CameraViews.size()) - 1);
    GameObject* view = CameraViews[size_t(CameraViewNum)].get();
    if (!view) {
        warned_.warning(engine().log(), [&] {
            return "CameraScript on \"" + gameObject().name() + "\": CameraViews[" +
                   std::to_string(CameraViewNum) + "] is not set";
        });
        return;
    }
    const float dt = engine().time().fixedDeltaTime();
    Transform& node = transform();
    // Each step closes a share of the remaining gap: Speed 1 at a 0.02 s step covers 2% of it.
    node.setPosition(math::lerp(node.position(), view->transform().position(), Speed * dt));
    node.setRotation(math::lerp(node.rotation(), view->transform().rotation(), RotateSpeed * dt));
}
