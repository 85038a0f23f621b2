#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_RENDER
#error "value_limits.h is private to its module"
#endif
// Holding a component's numbers to the limits its header documents, as it joins the renderer:
// a value out of them (from a scene, a template or the game) is one warning line naming the
// object and the field, and the nearest value within them is used instead. A value that is not
// a number at all takes the field's default.

#include <string>

#include "platform/core/math_types.h"

namespace kestrel {

class Component;

struct ValueLimit {
    const char* field;
    float low, high;
    bool lowIncluded = true;  // false: the value must be above `low`
    float fallback;           // for a value that is not a number
};

// `value` itself when within `limit`; otherwise the nearest value within, after one line.
float heldWithin(const Component& owner, const char* kind, float value, const ValueLimit& limit);
// Each channel of a colour held within [0, high].
Color heldWithin(const Component& owner, const char* kind, const char* field, Color value,
                 float high);

}  // namespace kestrel
