#pragma once
// Axis readings the player code can trust: a NaN from a broken source reads as 0, and a value
// past the limit is held at it, so one bad frame cannot fling the player or the view.

#include <algorithm>
#include <cmath>

inline float saneAxis(float value, float limit = 1) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, -limit, limit);
}
