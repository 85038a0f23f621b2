#include "platform/render/light.h"

#include "platform/core/engine.h"
#include "platform/render/renderer.h"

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
    renderer_ = &engine().subsystem<Renderer>();
    renderer_->add(*this);
}

void Light::onDisable() {
    if (renderer_) renderer_->remove(*this);
    renderer_ = nullptr;
}

}  // namespace kestrel
