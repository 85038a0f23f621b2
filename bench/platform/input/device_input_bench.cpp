// The device source's share of a frame: reading the keys, the mouse and the touch controls into
// the frame's report, against writing the same report by hand, which is what any source of that
// state must at least pay.

#include <benchmark/benchmark.h>

#include "bench/ratios.h"
#include "platform/input/device_input.h"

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

// The same report written directly: the names and values a poll of that pose gives.
void handWrittenReport(benchmark::State& state) {
    const Name fire2("Fire2"), fire1("Fire1"), vertical("Vertical"), horizontal("Horizontal"),
        mouseX("Mouse X"), mouseY("Mouse Y");
    float t = 0;
    RawInput report;
    for (auto _ : state) {
        t = t > 1 ? 0 : t + 0.01f;
        report.clear();
        report.holdButton(fire2);
        report.holdButton(fire1);
        report.setAxis(vertical, 1.0f);
        report.setAxis(horizontal, t);
        report.addMotion(mouseX, 0.3f + t);
        report.addMotion(mouseY, 0.1f);
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(handWrittenReport);

const bool goals = addRatioGoal({"device source poll / the same report written by hand",
                                 "devicePoll", "handWrittenReport", 2.5});

}  // namespace
