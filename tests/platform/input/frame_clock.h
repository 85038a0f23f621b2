#pragma once
// Drives an Input the way the engine does: one beginFrame per frame, frame numbers from 0,
// unscaled time accumulated in double from the frames' deltas.

#include <memory>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"

namespace kestrel {

struct FrameClock {
    long frame = -1;
    double time = 0;

    // The next frame, `delta` seconds after the previous one (the first frame starts at 0).
    InputFrame next(double delta) {
        if (frame >= 0) time += delta;
        ++frame;
        return InputFrame{frame, time, float(delta)};
    }
};

// Adds an empty script to `input` and hands it back for building; `input` owns it.
inline ScriptedInput& addScript(Input& input) {
    auto script = std::make_unique<ScriptedInput>();
    ScriptedInput& kept = *script;
    input.addSource(std::move(script));
    return kept;
}

}  // namespace kestrel
