#pragma once
// Speed goals are ratios against a baseline measured in the same run, so they hold on any
// machine. Each benchmark file declares its goals here; bench_main prints one line per goal.

#include <string>
#include <vector>

struct RatioGoal {
    std::string label;
    std::string measured;  // benchmark name
    std::string baseline;  // benchmark name
    double goal;           // the ratio must stay at or below this
};

// Registers a goal; call from a static initialiser of the benchmark's file.
bool addRatioGoal(RatioGoal goal);
