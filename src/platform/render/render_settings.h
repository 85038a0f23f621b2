#pragma once
// Scene-wide render settings: fog. Backends sit behind this interface (the headless one keeps
// the settings; the renderer reads them to draw); Engine::subsystem<RenderSettings>() makes the
// one EngineOptions::devices asks for. Fog blends each surface toward the fog colour by its
// distance from the camera: linearly between a start and an end distance, or exponentially by a
// density (the default).

#include <memory>
#include <string_view>

#include "platform/core/math_types.h"
#include "platform/core/state_writer.h"
#include "platform/core/subsystem.h"
#include "platform/core/subsystem_table.h"

namespace kestrel {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class Engine;

class RenderSettings : public Subsystem {
public:
    // The backend EngineOptions::devices asks for (see Engine::subsystem).
    static std::unique_ptr<RenderSettings> create(Engine& engine);

    std::string_view name() const override { return "render settings"; }
    int order() const override { return subsystem_order::kRenderSettings; }

    virtual bool fog() const = 0;
    virtual void setFog(bool on) = 0;
    virtual Color fogColor() const = 0;
    virtual void setFogColor(Color color) = 0;
    // Exponential fog, per unit of distance. [Limits: 0 <= density]
    virtual float fogDensity() const = 0;
    virtual void setFogDensity(float density) = 0;
    virtual FogMode fogMode() const = 0;
    virtual void setFogMode(FogMode mode) = 0;
    // Linear fog: none nearer than the start, all fog beyond the end.
    virtual float fogStartDistance() const = 0;
    virtual void setFogStartDistance(float distance) = 0;
    virtual float fogEndDistance() const = 0;
    virtual void setFogEndDistance(float distance) = 0;

    // The fog as the player sees it, for the runner's dump.
    void describeState(StateWriter& out) const override {
        Color colour = fogColor();
        out.flag("fog", fog());
        out.numbers("fogColor", {colour.r, colour.g, colour.b, colour.a});
        out.number("fogDensity", fogDensity());
    }
};

}  // namespace kestrel
