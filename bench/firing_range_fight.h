#pragma once
// The Firing Range filled with soldiers, none of whom can die, so the fight lasts as long as a
// benchmark: the NPC and the player benchmarks measure the same crowd.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "platform/core/engine.h"

// Opens the Firing Range (after `prepare`, which may add input sources), adds red and blue
// soldiers on the flanks until `soldiers` fight, and runs the first second so the first looks,
// paths and shots are made. Null, with the benchmark skipped, when the scene fails to open.
std::unique_ptr<kestrel::Engine> firingRangeFight(
    benchmark::State& state, int soldiers,
    const std::function<void(kestrel::Engine&)>& prepare = {});
