// Which input sources an engine starts with: none of its own. Tests and scripts add scripted
// timelines; a window run adds the keyboard, mouse and touch screen as one DeviceInput (the app's
// startDevices), since only the window's event loop sees those devices.

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace kestrel {

std::unique_ptr<Input> Input::create(Engine& engine) {
    auto made = std::make_unique<Input>();
    made->engine_ = &engine;
    return made;
}

void Input::beforeFrameHooks() {
    if (!engine_) return;
    const Time& time = engine_->time();
    beginFrame({time.frameCount(), time.unscaledTimeAsDouble(), time.unscaledDeltaTime()});
}

}  // namespace kestrel
