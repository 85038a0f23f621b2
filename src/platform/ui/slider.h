#pragma once
// A retained horizontal slider: a track, the filled part up to the value and a handle. Dragging
// on it with the pointer sets the value from the pointer's place along the track. The value always
// lies in [minValue, maxValue] (a rounded whole number with `wholeNumbers`); a value set out of
// range is clamped, and one that is not a number becomes minValue with one log line.

#include "platform/core/behaviour.h"
#include "platform/core/log.h"

namespace kestrel {

class Slider final : public Behaviour {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    Color trackColor{0.25f, 0.25f, 0.25f, 1};
    Color fillColor{0.3f, 0.6f, 1, 1};
    Color handleColor{1, 1, 1, 1};

    void setValue(float wanted);
    // Where the value stands between min and max, 0..1.
    float normalized() const;
    // Brings a value written straight into the field back into range (the UI does it each frame).
    void clampValue();

    void describeState(StateWriter& out) const override;
    static void describe(Describe<Slider>& d) {
        d.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("value", &Slider::value)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("interactable", &Slider::interactable)
            .field("trackColor", &Slider::trackColor)
            .field("fillColor", &Slider::fillColor)
            .field("handleColor", &Slider::handleColor)
            .op("SetValue", &Slider::setValue);
    }

private:
    LogOnce warnedNotANumber_;
};

}  // namespace kestrel
