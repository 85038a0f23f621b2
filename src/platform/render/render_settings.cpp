#include "platform/render/render_settings.h"

#include "platform/core/engine.h"
#include "platform/render/headless_render_settings.h"

namespace kestrel {

std::unique_ptr<RenderSettings> RenderSettings::create(Engine& engine) {
    if (engine.options().devices == Devices::Real)
        engine.log().info("this build has no GL backend yet; render settings are kept, not drawn");
    return std::make_unique<HeadlessRenderSettings>();
}

}  // namespace kestrel
