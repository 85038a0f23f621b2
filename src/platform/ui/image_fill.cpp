#include "platform/ui/image_fill.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace kestrel {

namespace {

// Where a ray from the centre at `angle` (radians clockwise from straight up, y down) leaves
// the rectangle.
Vector2 edgePoint(const UiRect& rect, float angle) {
    const Vector2 direction{std::sin(angle), -std::cos(angle)};
    const float halfWidth = rect.width / 2, halfHeight = rect.height / 2;
    float reach = INFINITY;
    if (std::abs(direction.x) > 1e-6f) reach = std::min(reach, halfWidth / std::abs(direction.x));
    if (std::abs(direction.y) > 1e-6f) reach = std::min(reach, halfHeight / std::abs(direction.y));
    return rect.center() + direction * reach;
}

void appendRadial(DrawList2D& list, const UiRect& rect, float amount, const Color& color) {
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    const float end = amount * kTurn;
    // Between two corners the edge is straight, so the sweep needs a point at each corner passed.
    const float toCorner = std::atan2(rect.width, rect.height);
    const float corners[] = {toCorner, kTurn / 2 - toCorner, kTurn / 2 + toCorner,
                             kTurn - toCorner};
    std::vector<float> angles{0};
    for (float corner : corners)
        if (corner < end) angles.push_back(corner);
    angles.push_back(end);
    const Vector2 centre = rect.center();
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        list.triangle(centre, edgePoint(rect, angles[i]), edgePoint(rect, angles[i + 1]), rect,
                      color);
}

}  // namespace

void appendFilled(DrawList2D& list, const UiRect& rect, FillMethod method, float amount,
                  const Color& color) {
    if (amount <= 0) return;
    if (method == FillMethod::Radial && amount < 1) {
        appendRadial(list, rect, amount, color);
        return;
    }
    UiRect shown = rect;
    if (method == FillMethod::Horizontal) shown.width *= amount;
    if (method == FillMethod::Vertical) {
        // From the bottom up.
        shown.height *= amount;
        shown.y = rect.y + rect.height - shown.height;
    }
    list.quad(shown, color, &rect);
}

}  // namespace kestrel
