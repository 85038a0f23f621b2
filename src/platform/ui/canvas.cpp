#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace kestrel {

float Canvas::scaleFor(Vector2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blended in log space, so that a screen twice as wide and half as tall scales by 1 at 0.5.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(std::max(screen.x, 1.0f) / referenceResolution.x);
    const float byHeight = std::log2(std::max(screen.y, 1.0f) / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

void Canvas::onEnable() {
    system_ = &engine().subsystem<UiSystem>();
    system_->add(*this);
}

void Canvas::onDisable() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

}  // namespace kestrel
