/*
 * Corrects a light's values as it is enabled, then registers it with the renderer, and takes it
 * out again as it is disabled.
 */
#include "platform/render/light.h"

#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/value_limits.h"

namespace kestrel {

void Light::describe(Describe<Light>& d) {
    d.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
}

void Light::onEnable() {
    if (type != "directional" && type != "point") {
        engine().log().warning("light \"" + gameObject().name() + "\": unknown type \"" + type +
                               "\" (directional or point); it is a point light");
        type = "point";
    }
    // Past these the light overflows the shader's sums and whites out whatever it reaches.
    color = heldWithin(*this, "light", "color", color, 100);
    intensity = heldWithin(*this, "light", intensity, {"intensity", 0, 100, true, 1});
    // Unlike an intensity, a range of 0 is itself out of limits, which is what the false says.
    range = heldWithin(*this, "light", range, {"range", 0, 100000, false, 10});
    shadowStrength = heldWithin(*this, "light", shadowStrength, {"shadowStrength", 0, 1, true, 1});
    // Registered last, so the renderer is first given the light with its type and numbers already
    // corrected.
    renderer_ = &engine().subsystem<Renderer>();
    renderer_->add(*this);
}

void Light::onDisable() {
    // Null means not registered, so a repeated call does nothing.
    if (renderer_) renderer_->remove(*this);
    renderer_ = nullptr;
}

}  // namespace kestrel
