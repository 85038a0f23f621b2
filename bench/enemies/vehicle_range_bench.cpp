// The vehicle range crowded with 20 tanks, 10 turrets, 5 helicopters and 5 jets, run headless:
// how much wall time a second of game takes. The baseline is the simulated time itself, so the
// ratio reads as wall seconds per game second (0.005: 200 game seconds per wall second).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/ratios.h"
#include "platform/core/engine.h"

using namespace kestrel;

namespace {

constexpr double kSimulatedSeconds = 20;

void crowdedVehicleRange(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        EngineOptions options;
        options.echoLog = false;
        auto engine = std::make_unique<Engine>(options);
        Status opened = engine->openScene(engine->contentPath("scenes/vehicle_range_crowded.json"));
        if (!opened.ok()) {
            state.SkipWithError(opened.message().c_str());
            return;
        }
        state.ResumeTiming();
        engine->runSeconds(kSimulatedSeconds);
        state.PauseTiming();
        state.counters["objects"] = double(engine->objectCount());
        engine.reset();
        state.ResumeTiming();
    }
}
// Nanoseconds, the unit the baseline reports in: goals compare the numbers as reported.
BENCHMARK(crowdedVehicleRange)->Iterations(3);

// The simulated seconds, as a time to compare with.
void simulatedSeconds(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(kSimulatedSeconds);
}
BENCHMARK(simulatedSeconds)->UseManualTime()->Iterations(1);

const bool goals = addRatioGoal(
    {"Vehicle Range crowded with 40 vehicles, wall time / simulated time",
     "crowdedVehicleRange/iterations:3", "simulatedSeconds/iterations:1/manual_time", 0.005});

}  // namespace
