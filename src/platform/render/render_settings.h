#pragma once
// Scene-wide render settings: fog. The headless backend keeps them; the GL backend draws them.

#include "platform/core/math_types.h"
#include "platform/core/state_writer.h"

namespace kestrel {

class RenderSettings {
public:
    bool fog() const { return fog_; }
    void setFog(bool on) { fog_ = on; }
    Color fogColor() const { return fogColor_; }
    void setFogColor(Color color) { fogColor_ = color; }
    float fogDensity() const { return fogDensity_; }  // exponential fog, per unit of distance
    void setFogDensity(float density) { fogDensity_ = density; }

    // The fog as the player sees it, for the runner's dump.
    void describeState(StateWriter& out) const {
        out.flag("fog", fog_);
        out.numbers("fogColor", {fogColor_.r, fogColor_.g, fogColor_.b, fogColor_.a});
        out.number("fogDensity", fogDensity_);
    }

private:
    bool fog_ = false;
    Color fogColor_{0.5f, 0.5f, 0.5f, 1};
    float fogDensity_ = 0.01f;
};

}  // namespace kestrel
