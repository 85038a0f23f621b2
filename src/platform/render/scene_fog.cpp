/*
 * Copies a scene object's fog fields into the shared render settings when the object is enabled.
 * Later changes to the fields do not reach the settings until it is enabled again, and with
 * several such objects the last one enabled wins.
 */
#include "platform/render/scene_fog.h"

#include "platform/core/engine.h"
#include "platform/render/render_settings.h"

namespace kestrel {

void SceneFog::describe(Describe<SceneFog>& d) {
    d.field("fog", &SceneFog::fog)
        .field("color", &SceneFog::color)
        .field("mode", &SceneFog::mode)
        .field("density", &SceneFog::density)
        .field("startDistance", &SceneFog::startDistance)
        .field("endDistance", &SceneFog::endDistance);
}

void SceneFog::onEnable() {
    RenderSettings& settings = engine().subsystem<RenderSettings>();
    // Names must match exactly, case included. An unknown one costs a warning and leaves this
    // default, while the other fields still apply.
    FogMode chosen = FogMode::Exponential;
    if (mode == "linear")
        chosen = FogMode::Linear;
    else if (mode == "exponentialSquared")
        chosen = FogMode::ExponentialSquared;
    else if (mode != "exponential")
        engine().log().warning("fog of \"" + gameObject().name() + "\": unknown mode \"" + mode +
                               "\" (linear, exponential or exponentialSquared); exponential it is");
    settings.setFog(fog);
    settings.setFogColor(color);
    settings.setFogMode(chosen);
    settings.setFogDensity(density);
    settings.setFogStartDistance(startDistance);
    settings.setFogEndDistance(endDistance);
}

}  // namespace kestrel
