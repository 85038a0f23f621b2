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

private:
    bool fog_ = false;
    Color fogColor_{0.5f, 0.5f, 0.5f, 1};
    float fogDensity_ = 0.01f;
};

}  // namespace kestrel
