// The device source's share of a frame: reading the keys, the mouse and the touch controls into
// the frame's report, against the scripted source reporting the same held controls.

#include <benchmark/benchmark.h>

#include "bench/ratios.h"
#include "platform/input/device_input.h"
#include "platform/input/scripted_input.h"

using namespace kestrel;

namespace {

// A player mid-fight: walking forward while running, the left thumb on the stick, the right one
// on fire, another finger looking, and the mouse moving.
void holdAFightingPose(DeviceInput& device) {
    device.keyDown(KeyCode::W);
    device.keyDown(KeyCode::LeftShift);
    device.fingerDown(1, 0.2f, 0.6f);
    device.fingerDown(2, 0.88f, 0.7f);
    device.fingerDown(3, 0.6f, 0.3f);
}

void moveThisFrame(DeviceInput& device, float t) {
    device.fingerMoved(1, 0.2f + 0.05f * t, 0.55f);
    device.fingerMoved(3, 0.6f + 0.01f * t, 0.3f);
    device.mouseMoved(3, -1, 0.5f, 0.5f);
}

void devicePoll(benchmark::State& state) {
    DeviceInput device;
    holdAFightingPose(device);
    InputFrame frame;
    float t = 0;
    RawInput report;
    for (auto _ : state) {
        moveThisFrame(device, t);
        t = t > 1 ? 0 : t + 0.01f;
        report.clear();
        device.poll(frame, report);
        benchmark::DoNotOptimize(report);
        ++frame.frame;
    }
}
BENCHMARK(devicePoll);

// The same held controls played by the scripted source, the other source a frame may read:
// what producing this report costs a source that keeps its state in the engine's own terms.
void scriptedPoll(benchmark::State& state) {
    using At = ScriptedInput::At;
    using For = ScriptedInput::For;
    const For always = For::frames(1L << 40);
    ScriptedInput script;
    script.hold(At::frame(0), always, "Fire2")
        .hold(At::frame(0), always, "Fire1")
        .axis(At::frame(0), "Vertical", 1.0f, always)
        .axis(At::frame(0), "Horizontal", 0.5f, always)
        .motion(At::frame(0), "Mouse X", 0.3f, always)
        .motion(At::frame(0), "Mouse Y", 0.1f, always);
    InputFrame frame;
    RawInput report;
    for (auto _ : state) {
        report.clear();
        script.poll(frame, report);
        benchmark::DoNotOptimize(report);
        ++frame.frame;
    }
}
BENCHMARK(scriptedPoll);

const bool goals = addRatioGoal({"device source poll / the same controls from a scripted source",
                                 "devicePoll", "scriptedPoll", 2.5});

}  // namespace
