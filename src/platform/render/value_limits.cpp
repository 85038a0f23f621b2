/*
 * Holds a component's numbers within their limits and logs one warning for each number it has to
 * change. The colour version passes its channels through the single-value one, so both choose and
 * report a replacement alike.
 */
#include "platform/render/value_limits.h"

#include <cmath>
#include <cstdio>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/escape.h"
#include "platform/core/game_object.h"

namespace kestrel {
namespace {

std::string shown(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

}  // namespace

float heldWithin(const Component& owner, const char* kind, float value, const ValueLimit& limit) {
    const bool aboveLow = limit.lowIncluded ? value >= limit.low : value > limit.low;
    if (aboveLow && value <= limit.high) return value;  // false for NaN too
    // The nearest value within: the high end, the low one, or just above a low end left out.
    float held = limit.fallback;
    if (value > limit.high)
        held = limit.high;
    else if (value < limit.low || (value == limit.low && !limit.lowIncluded))
        held = limit.lowIncluded ? limit.low : std::nextafter(limit.low, limit.high);
    const std::string range = std::string(limit.lowIncluded ? "[" : "(") + shown(limit.low) + ", " +
                              shown(limit.high) + "]";
    owner.engine().log().warning(printable(std::string(kind) + " \"" + owner.gameObject().name() +
                                           "\": " + limit.field + " " + shown(value) +
                                           " is outside " + range + "; using " + shown(held)));
    return held;
}

Color heldWithin(const Component& owner, const char* kind, const char* field, Color value,
                 float high) {
    Color held = value;
    bool within = true;
    // Written as "inside" tests so that a NaN channel counts as outside.
    for (float* channel : {&held.r, &held.g, &held.b, &held.a})
        within = within && *channel >= 0 && *channel <= high;
    if (within) return value;
    const std::string name = field;
    // Only the offending channels warn: with a high of 1, red 1.5 becomes 1 and the others pass
    // unchanged. The joined name lives until its call returns, long enough for the warning.
    held.r = heldWithin(owner, kind, value.r, {(name + " red").c_str(), 0, high, true, 1});
    held.g = heldWithin(owner, kind, value.g, {(name + " green").c_str(), 0, high, true, 1});
    held.b = heldWithin(owner, kind, value.b, {(name + " blue").c_str(), 0, high, true, 1});
    held.a = heldWithin(owner, kind, value.a, {(name + " alpha").c_str(), 0, high, true, 1});
    return held;
}

}  // namespace kestrel
