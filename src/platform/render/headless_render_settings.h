/*
 * Keeps the fog settings in plain members, so a getter returns what its setter last stored, or the
 * default below if nothing has been set. Values are stored as given: no setter checks a range or
 * compares the start distance with the end.
 */
#pragma once
// The render settings without a GPU: kept for the game and tests to read back, drawn by nobody.

#include "platform/render/render_settings.h"

namespace kestrel {

class HeadlessRenderSettings final : public RenderSettings {
public:
    bool fog() const override { return fog_; }
    void setFog(bool on) override { fog_ = on; }
    Color fogColor() const override { return fogColor_; }
    void setFogColor(Color color) override { fogColor_ = color; }
    float fogDensity() const override { return fogDensity_; }
    void setFogDensity(float density) override { fogDensity_ = density; }
    FogMode fogMode() const override { return fogMode_; }
    void setFogMode(FogMode mode) override { fogMode_ = mode; }
    float fogStartDistance() const override { return fogStart_; }
    void setFogStartDistance(float distance) override { fogStart_ = distance; }
    float fogEndDistance() const override { return fogEnd_; }
    void setFogEndDistance(float distance) override { fogEnd_ = distance; }

private:
    // Fog starts off with its other values already filled in, so setFog(true) alone gives a
    // complete set.
    bool fog_ = false;
    Color fogColor_{0.5f, 0.5f, 0.5f, 1};
    float fogDensity_ = 0.01f;
    FogMode fogMode_ = FogMode::Exponential;
    float fogStart_ = 0;
    float fogEnd_ = 300;
};

}  // namespace kestrel
