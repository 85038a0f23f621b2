/*
 * Keeps a slider's value inside its bounds and expresses it as a fraction of the track. UiSystem
 * goes through setValue while dragging and calls clampValue before drawing.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/state_writer.h"

namespace kestrel {

void Slider::setValue(float wanted) {
    value = wanted;
    clampValue();
}

void Slider::clampValue() {
    // The bounds may be given in reverse, while std::clamp needs low <= high.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    if (std::isnan(value)) {
        warnedNotANumber_.warning(engine().log(), [&] {
            return "slider \"" + gameObject().name() +
                   "\": value is not a number; set to its minimum";
        });
        value = low;
    }
    if (wholeNumbers) value = std::round(value);
    value = std::clamp(value, low, high);
}

float Slider::normalized() const {
    // Signed, so reversed bounds work too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    const float span = maxValue - minValue;
    return span == 0 ? 0 : std::clamp((value - minValue) / span, 0.0f, 1.0f);
}

void Slider::describeState(StateWriter& out) const {
    out.number("value", value);
    out.numbers("range", {minValue, maxValue});
    out.flag("wholeNumbers", wholeNumbers);
    out.flag("interactable", interactable);
}

}  // namespace kestrel
