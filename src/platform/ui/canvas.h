#pragma once
// The root of a tree of retained widgets. Its children are laid out in canvas units: the canvas
// is `referenceResolution` big at that screen size and scales with the screen, matching its width,
// its height or a blend of the two (`matchWidthOrHeight` 0: width, 1: height), so a layout made
// for one phone keeps its proportions on another. Canvases draw in ascending `sortOrder`, then in
// the order they were shown; widgets draw in hierarchy order, later siblings over earlier ones.

#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"
#include "platform/ui/ui_rect.h"

namespace kestrel {

class UiSystem;

class Canvas final : public Behaviour {
public:
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Screen pixels per canvas unit on a screen of this size.
    float scaleFor(Vector2 screen) const;

    static void describe(Describe<Canvas>& d) {
        d.field("referenceResolution", &Canvas::referenceResolution)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .field("sortOrder", &Canvas::sortOrder);
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    UiSystem* system_ = nullptr;
};

}  // namespace kestrel
