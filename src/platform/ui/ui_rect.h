#pragma once
// A rectangle of the 2D layer: x and y its top-left corner, y growing downwards (screen pixels for
// the GUI and the draw list, canvas units inside a canvas).

#include "platform/core/math_types.h"

namespace kestrel {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    bool contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace kestrel
