#include "platform/render/render_settings.h"

#include "platform/render/headless_render_settings.h"

namespace kestrel {

// The settings are values the renderer reads each frame, on every backend alike, so the one kept
// here serves the GL renderer and the headless one.
std::unique_ptr<RenderSettings> RenderSettings::create(Engine&) {
    return std::make_unique<HeadlessRenderSettings>();
}

}  // namespace kestrel
