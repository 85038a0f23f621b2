#pragma once
// Scene-wide render settings: fog. Backends sit behind this interface (the headless one keeps
// the settings, the GL one draws them); Engine::subsystem<RenderSettings>() makes the one
// EngineOptions::devices asks for.

#include <memory>
#include <string_view>

#include "platform/core/math_types.h"
#include "platform/core/state_writer.h"
#include "platform/core/subsystem.h"

namespace kestrel {

class Engine;

class RenderSettings : public Subsystem {
public:
    // The backend EngineOptions::devices asks for (see Engine::subsystem).
    static std::unique_ptr<RenderSettings> create(Engine& engine);

    std::string_view name() const override { return "render settings"; }

    virtual bool fog() const = 0;
    virtual void setFog(bool on) = 0;
    virtual Color fogColor() const = 0;
    virtual void setFogColor(Color color) = 0;
    // Exponential fog, per unit of distance. [Limits: 0 <= density]
    virtual float fogDensity() const = 0;
    virtual void setFogDensity(float density) = 0;

    // The fog as the player sees it, for the runner's dump.
    void describeState(StateWriter& out) const override {
        Color colour = fogColor();
        out.flag("fog", fog());
        out.numbers("fogColor", {colour.r, colour.g, colour.b, colour.a});
        out.number("fogDensity", fogDensity());
    }
};

}  // namespace kestrel
