#pragma once
// Scene-wide render settings: fog. The headless backend keeps them; the GL backend draws them.

#include "platform/core/math_types.h"

namespace kestrel {

class RenderSettings {
public:
    bool fog() const { return fog_; }
    void setFog(bool on) { fog_ = on; }
    Color fogColor() const { return fogColor_; }
    void setFogColor(Color color) { fogColor_ = color; }
    float fogDensity() const { return fogDensity_; }  // exponential fog, per unit of distance
    void setFogDensity(float density) { fogDensity_ = density; }

private:
    bool fog_ = false;
    Color fogColor_{0.5f, 0.5f, 0.5f, 1};
    float fogDensity_ = 0.01f;
};

}  // namespace kestrel
