/*
 * Turns anchors, pivot and size into a rectangle by plain arithmetic on the parent's, and reports
 * the screen rectangle UiSystem stored at its last layout.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/state_writer.h"

namespace kestrel {

UiRect RectTransform::layout(const UiRect& parent) const {
    const Vector2 origin{parent.x, parent.y}, size{parent.width, parent.height};
    const Vector2 anchoredMin = origin + size * anchorMin;
    const Vector2 anchoredMax = origin + size * anchorMax;
    // In a parent 200 wide, anchors 0 and 1 with a sizeDelta of -20 give 180.
    const Vector2 mySize = anchoredMax - anchoredMin + sizeDelta;
    const Vector2 pivotAt = anchoredMin + (anchoredMax - anchoredMin) * pivot + anchoredPosition;
    const Vector2 corner = pivotAt - mySize * pivot;
    return {corner.x, corner.y, mySize.x, mySize.y};
}

void RectTransform::describeState(StateWriter& out) const {
    out.numbers("screenRect",
                {screenRect_.x, screenRect_.y, screenRect_.width, screenRect_.height});
}

}  // namespace kestrel
