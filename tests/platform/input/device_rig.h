#pragma once
// The input layer with one device source, the way the runner sets it up: events go to `device`,
// `frame()` starts the next frame.

#include <memory>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "platform/input/device_input.h"
#include "platform/input/frame_clock.h"
#include "platform/input/input.h"

namespace kestrel {

struct DeviceRig {
    // On a square screen by default, so that drags in normalised units are also screen heights.
    explicit DeviceRig(DeviceInputOptions options = {}, float aspect = 1) {
        auto source = std::make_unique<DeviceInput>(options);
        device = source.get();
        input.addSource(std::move(source));
        device->touch().setScreen(aspect, {});
    }
    void frame() { input.beginFrame(clock.next(1.0 / 60)); }
    // Where the touch button of that name is drawn.
    Vector2 centreOf(std::string_view button) const {
        for (std::size_t i = 0; i < device->touch().buttonCount(); ++i) {
            if (device->touch().button(i).name == button) return device->touch().button(i).centre;
        }
        ADD_FAILURE() << "no touch button " << button;
        return {};
    }

    Input input;
    DeviceInput* device = nullptr;  // owned by `input`
    FrameClock clock;
};

}  // namespace kestrel
