// The player on its scripted round in the Firing Range among forty fighting soldiers, run
// headless: the wall time a simulated second costs, against the simulated second itself. The
// player walks, aims and fires through the template's rifle, firer, camera rig and selector.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/firing_range_fight.h"
#include "bench/ratios.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "player/playercontroller.h"

using namespace kestrel;

namespace {

constexpr int kSoldiers = 40;

void playerAndFortySoldiersForASimulatedSecond(benchmark::State& state) {
    auto engine = firingRangeFight(state, kSoldiers, [&state](Engine& made) {
        auto round = std::make_unique<ScriptedInput>();
        if (!round->addTimelineFile(made.contentPath("input/firing_range.json"), &made.log()))
            state.SkipWithError("input/firing_range.json does not load");
        made.input().addSource(std::move(round));
    });
    if (!engine) return;
    // The player stays in the fight for the whole run, as the soldiers do.
    for (playercontroller* player : engine->findObjectsOfType<playercontroller>())
        player->hitpoints = player->maxhitpoints = 1e9f;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine->runFrames(60);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(playerAndFortySoldiersForASimulatedSecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The baseline: the simulated second itself.
void simulatedSecond(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(1.0);
}
BENCHMARK(simulatedSecond)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

const bool registered =
    addRatioGoal({"the player and 40 soldiers in the Firing Range, wall time / simulated time",
                  "playerAndFortySoldiersForASimulatedSecond/iterations:20/manual_time",
                  "simulatedSecond/iterations:20/manual_time", 0.01});

}  // namespace
