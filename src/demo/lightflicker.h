#pragma once
// A flickering light: each frame the light on the same object takes an intensity between the
// two limits, led by Perlin noise along time on a row drawn once for this light, so lights side
// by side flicker out of step.

#include "platform/core/behaviour.h"
#include "platform/render/light.h"

class Lightflicker : public kestrel::Behaviour {
public:
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;

    void onStart() override;
    void onFrame() override;

    static void describe(kestrel::Describe<Lightflicker>& d) {
        d.field("minFlickerIntensity", &Lightflicker::minFlickerIntensity)
            .field("maxFlickerIntensity", &Lightflicker::maxFlickerIntensity);
    }

private:
    kestrel::Light* mylight = nullptr;
    float randomintensity = 0;  // the noise row of this light, from [0, 6]
};
