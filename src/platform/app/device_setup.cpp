/*
 * Picks when the touch controls show, builds the DeviceInput with that choice, loads the bindings
 * file if there is one, and hands the source to the engine's input.
 */
#include "platform/app/device_setup.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/app/options.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace kestrel {

TouchControlsShown touchControlsShown(const Options& options, bool touchScreen) {
    // Tested first, so --no-touch-controls wins over --touch and over a touch screen.
    if (!options.touchControls) return TouchControlsShown::Never;
    if (options.mouseIsFinger || touchScreen) return TouchControlsShown::Always;
    return TouchControlsShown::OnFirstTouch;
}

DeviceInput& addDeviceInput(Engine& engine, const Options& options, bool touchScreen) {
    auto device = std::make_unique<DeviceInput>(
        DeviceInputOptions{.touchControls = touchControlsShown(options, touchScreen),
                           .mouseIsFinger = options.mouseIsFinger});
    const std::string bindings = engine.contentPath("input/bindings.json");
    std::error_code ignored;
    if (!bindings.empty() && std::filesystem::exists(bindings, ignored))
        (void)device->loadBindingsFile(bindings, &engine.log());
    // Taken before the move, which leaves `device` null; the object itself stays put on the heap.
    DeviceInput& kept = *device;
    engine.input().addSource(std::move(device));
    return kept;
}

}  // namespace kestrel
