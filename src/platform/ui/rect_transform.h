#pragma once
// Where a widget sits inside its parent's rectangle, in canvas units with y down. The anchors are
// fractions of the parent (0,0 its top-left corner, 1,1 its bottom-right): with both anchors at
// one point the widget keeps `sizeDelta` as its size and sits `anchoredPosition` from that
// point; with anchors apart it stretches with the parent, `sizeDelta` added to the anchored span.
// `pivot` (fractions of the widget) is the point placed at the anchored position. A widget with
// `fitSafeArea` lays out inside the screen's safe area (clear of notches and rounded corners)
// instead of its parent. Objects without one take their parent's rectangle.

#include "platform/core/component.h"
#include "platform/core/math_types.h"
#include "platform/ui/ui_rect.h"

namespace kestrel {

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    bool fitSafeArea = false;

    // The rectangle inside a parent rectangle (both in canvas units).
    UiRect layout(const UiRect& parent) const;
    // Where the last layout put it on screen, in pixels; empty before the first.
    const UiRect& screenRect() const { return screenRect_; }

    void describeState(StateWriter& out) const override;
    static void describe(Describe<RectTransform>& d) {
        d.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .field("sizeDelta", &RectTransform::sizeDelta)
            .field("fitSafeArea", &RectTransform::fitSafeArea);
    }

private:
    friend class UiSystem;
    UiRect screenRect_;
};

}  // namespace kestrel
