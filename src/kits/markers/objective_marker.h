#pragma once
// A HUD marker for an objective in the world: each frame it finds where its target lies on
// screen from the camera, draws a diamond there with the distance under it in whole metres
// ("35 m"), and, when the target is off screen or behind the camera, keeps the diamond on the
// screen's edge with an arrow pointing the way to it (see marker_placement.h). It draws in the
// 2D pass, over the retained widgets and under the immediate-mode GUI. Hide() takes it off the
// screen until Show(); a marker whose target is gone or hidden, or that has no camera, draws
// nothing.
//
// Sizes are screen pixels for a 720-pixel-high screen and scale with the screen's height.

#include <string>

#include "kits/markers/marker_placement.h"
#include "platform/core/behaviour.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace kestrel {

class ObjectiveMarker final : public Behaviour {
public:
    Ref<Transform> target;           // the world point it follows
    Vector3 offset{0, 0, 0};         // added to the target's position (above a point on the ground)
    Ref<Camera> camera;              // the renderer's main camera when unset
    Color color{1, 0.78f, 0.1f, 1};  // the diamond, the arrow and the distance
    float size = 26;                 // the diamond's width
    float edgeMargin = 48;           // how far a clamped marker stays from the screen's edge
    bool shown = true;               // false: hidden on request

    void Hide() { shown = false; }
    void Show() { shown = true; }

    // Where it was drawn in the last GUI pass; `drawn` false when it drew nothing.
    bool drawn() const { return drawn_; }
    const MarkerPlacement& placement() const { return placement_; }
    // The distance line it draws: "35 m".
    static std::string distanceText(float metres);

    void describeState(StateWriter& out) const override;
    static void describe(Describe<ObjectiveMarker>& d);

protected:
    void onGui() override;
    void onDisable() override { drawn_ = false; }

private:
    bool drawn_ = false;
    MarkerPlacement placement_;
};

}  // namespace kestrel
