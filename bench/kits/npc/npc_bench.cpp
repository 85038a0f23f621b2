// Forty soldiers fighting in the Firing Range, run headless: the wall time a simulated second
// costs, against the simulated second itself, and the time one brain takes to look around and
// decide (NpcBrain::think).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/firing_range_fight.h"
#include "bench/ratios.h"
#include "kits/npc/npc_brain.h"
#include "platform/core/engine.h"

using namespace kestrel;

namespace {

constexpr int kSoldiers = 40;

std::unique_ptr<Engine> fortySoldiers(benchmark::State& state) {
    return firingRangeFight(state, kSoldiers);
}

void fortySoldiersFightForASimulatedSecond(benchmark::State& state) {
    auto engine = fortySoldiers(state);
    if (!engine) return;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine->runFrames(60);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    state.counters["brains"] = double(engine->findObjectsOfType<NpcBrain>().size());
}
BENCHMARK(fortySoldiersFightForASimulatedSecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The baseline: the simulated second itself.
void oneSimulatedSecond(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(1.0);
}
BENCHMARK(oneSimulatedSecond)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// One brain's look around and decision, in the same fight: the time per brain update.
void oneBrainUpdate(benchmark::State& state) {
    auto engine = fortySoldiers(state);
    if (!engine) return;
    std::vector<NpcBrain*> brains = engine->findObjectsOfType<NpcBrain>();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (NpcBrain* brain : brains)
            brain->think();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / double(brains.size()));
        engine->runFrame();  // the fight moves on between updates
    }
}
BENCHMARK(oneBrainUpdate)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

const bool registered =
    addRatioGoal({"40 soldiers fighting in the Firing Range, wall time / simulated time",
                  "fortySoldiersFightForASimulatedSecond/iterations:20/"
                  "manual_time",
                  "oneSimulatedSecond/iterations:20/manual_time", 0.01});

}  // namespace
