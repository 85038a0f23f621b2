// Which input sources an engine starts with: the choice of devices, apart from the layer itself.

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace kestrel {

std::unique_ptr<Input> Input::create(Engine& engine) {
    auto input = std::make_unique<Input>();
    if (engine.options().devices == Devices::Real)
        engine.log().info(
            "this build has no keyboard, mouse or touch backend yet; only scripted input is read");
    return input;
}

}  // namespace kestrel
