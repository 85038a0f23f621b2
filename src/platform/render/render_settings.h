#pragma once
// Scene-wide render settings: fog. The headless backend keeps them; the GL backend draws them.
// Fog blends each surface toward the fog colour by its distance from the camera: linearly between
// a start and an end distance, or exponentially by a density (the default).

#include "platform/core/math_types.h"

namespace kestrel {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    bool fog() const { return fog_; }
    void setFog(bool on) { fog_ = on; }
    Color fogColor() const { return fogColor_; }
    void setFogColor(Color color) { fogColor_ = color; }
    float fogDensity() const { return fogDensity_; }  // exponential fog, per unit of distance
    void setFogDensity(float density) { fogDensity_ = density; }
    FogMode fogMode() const { return fogMode_; }
    void setFogMode(FogMode mode) { fogMode_ = mode; }
    // Linear fog: none nearer than the start, all fog beyond the end.
    float fogStartDistance() const { return fogStart_; }
    void setFogStartDistance(float distance) { fogStart_ = distance; }
    float fogEndDistance() const { return fogEnd_; }
    void setFogEndDistance(float distance) { fogEnd_ = distance; }

private:
    bool fog_ = false;
    Color fogColor_{0.5f, 0.5f, 0.5f, 1};
    float fogDensity_ = 0.01f;
    FogMode fogMode_ = FogMode::Exponential;
    float fogStart_ = 0;
    float fogEnd_ = 300;
};

}  // namespace kestrel
