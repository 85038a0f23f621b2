// Runs the benchmarks, then prints each speed goal as "ratio LABEL: X (goal <= Y)".

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>

#include "bench/ratios.h"
#include "game/game_classes.h"

namespace {

std::vector<RatioGoal>& goals() {
    static std::vector<RatioGoal> all;
    return all;
}

// Keeps every run's time per iteration while printing the usual console table.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so piped output greps cleanly.
    RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
};

}  // namespace

bool addRatioGoal(RatioGoal goal) {
    goals().push_back(std::move(goal));
    return true;
}

int main(int argc, char** argv) {
    registerGameClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool allMet = true;
    for (const RatioGoal& goal : goals()) {
        auto measured = reporter.nanoseconds.find(goal.measured);
        auto baseline = reporter.nanoseconds.find(goal.baseline);
        if (measured == reporter.nanoseconds.end() || baseline == reporter.nanoseconds.end())
            continue;
        double ratio = measured->second / baseline->second;
        bool met = ratio <= goal.goal;
        allMet = allMet && met;
        // Two decimals, or as many more as a goal below 0.1 needs to read.
        int decimals = goal.goal < 0.1 ? 4 : 2;
        std::printf("ratio %s: %.*f (goal <= %.*f)%s\n", goal.label.c_str(), decimals, ratio,
                    decimals, goal.goal, met ? "" : "  MISSED");
    }
    benchmark::Shutdown();
    return allMet ? 0 : 3;
}
