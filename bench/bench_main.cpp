// Runs the benchmarks, then prints each speed goal as
// "ratio LABEL: X (goal <= Y, spread A..B over N runs)" and a closing line naming the missed goals.
//
// A ratio taken from one run of each side moves with whatever else the machine does during that
// run. So the whole suite runs several rounds; in each round a goal's measured side and its
// baseline run one after the other (they sit side by side in their file), which gives one ratio a
// round; the line reports the median of those ratios with their spread beside it.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ratios.h"
#include "game/game_classes.h"

namespace {

constexpr int kExitGoalMissed = 3;

std::vector<RatioGoal>& goals() {
    static std::vector<RatioGoal> all;
    return all;
}

// Keeps every round's time per iteration; prints the usual console table for the first round
// only, so later rounds add no screens of the same rows.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so piped output greps cleanly.
    RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    // Debian's libbenchmark package is compiled without NDEBUG, so the library's context block
    // warns "Library was built as DEBUG" on every run. It speaks of the library, not of this
    // program (the release preset builds the game optimised), and both sides of every ratio are
    // timed by the same library: the line is replaced by one that says so.
    bool printContext(const Context& context) {
        std::ostringstream block;
        std::ostream& errors = GetErrorStream();
        SetErrorStream(&block);
        const bool ok = ConsoleReporter::ReportContext(context);
        SetErrorStream(&errors);
        std::istringstream lines(block.str());
        for (std::string line; std::getline(lines, line);) {
            if (line.find("Library was built as DEBUG") != std::string::npos)
                line =
                    "(Debian's libbenchmark is built without NDEBUG and calls itself a debug "
                    "build; the code measured is the release preset's)";
            errors << line << '\n';
        }
        return ok;
    }

    bool ReportContext(const Context& context) override {
        if (quiet) return true;
        return printContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            // A benchmark that stopped on an error measured nothing: its time would read as 0.
            if (run.error_occurred)
                failures[run.benchmark_name()] = run.error_message;
            else
                nanoseconds[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
        }
        if (!quiet) ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        if (!quiet) ConsoleReporter::Finalize();
    }

    std::map<std::string, std::vector<double>> nanoseconds;  // one entry a round
    std::map<std::string, std::string> failures;             // why a benchmark measured nothing
    bool quiet = false;
};

// Two decimals, as most ratios read; small ones (wall seconds per game second) keep two
// significant digits instead of rounding to 0.00.
std::string ratioText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value >= 0.1 || value == 0 ? "%.2f" : "%#.2g", value);
    return text;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool hasFlag(const std::vector<char*>& arguments, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* argument : arguments)
        if (std::strncmp(argument, name, length) == 0 &&
            (argument[length] == '=' || argument[length] == '\0'))
            return true;
    return false;
}

// Takes "--rounds=N" (our flag, not the library's) out of the arguments; 0 when it is not a
// whole number from 1 to 99.
int takeRounds(std::vector<char*>& arguments, int byDefault) {
    int rounds = byDefault;
    for (auto at = arguments.begin(); at != arguments.end(); ++at) {
        if (std::strncmp(*at, "--rounds=", 9) != 0) continue;
        char* end = nullptr;
        const long value = std::strtol(*at + 9, &end, 10);
        rounds = (*end == '\0' && value >= 1 && value <= 99) ? int(value) : 0;
        arguments.erase(at);
        break;
    }
    return rounds;
}

}  // namespace

bool addRatioGoal(RatioGoal goal) {
    goals().push_back(std::move(goal));
    return true;
}

int main(int argc, char** argv) {
    registerGameClasses();
    std::vector<char*> arguments(argv, argv + argc);
    const int rounds = takeRounds(arguments, 9);
    if (rounds == 0) {
        std::fprintf(stderr, "kestrel_bench: --rounds takes a whole number from 1 to 99\n");
        return 1;
    }
    // Unless the command line says otherwise, each round is shorter than the library's default
    // half second a benchmark, so nine rounds take about as long as two plain runs did.
    std::string minTime = "--benchmark_min_time=0.1";
    if (!hasFlag(arguments, "--benchmark_min_time")) arguments.push_back(minTime.data());
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    RecordingReporter reporter;
    for (int round = 1; round <= rounds; ++round) {
        if (round == 2) reporter.quiet = true;
        if (round >= 2) std::fprintf(stderr, "bench: round %d of %d\n", round, rounds);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    std::vector<std::string> missed;
    int measured = 0;
    for (const RatioGoal& goal : goals()) {
        // A side that failed makes the goal a miss, said as such, never a ratio of 0.
        std::string failure;
        for (const std::string* side : {&goal.measured, &goal.baseline})
            if (auto failed = reporter.failures.find(*side); failed != reporter.failures.end())
                failure = *side + ": " + failed->second;
        if (!failure.empty()) {
            ++measured;
            missed.push_back(goal.label);
            std::printf("ratio %s: not measured (%s)  MISSED\n", goal.label.c_str(),
                        failure.c_str());
            continue;
        }
        auto top = reporter.nanoseconds.find(goal.measured);
        auto bottom = reporter.nanoseconds.find(goal.baseline);
        const bool ranTop = top != reporter.nanoseconds.end();
        const bool ranBottom = bottom != reporter.nanoseconds.end();
        // A filter that caught one side only: say which side the goal still needs.
        if (ranTop != ranBottom)
            std::printf("ratio %s: not measured (the filter ran %s without %s)\n",
                        goal.label.c_str(), (ranTop ? goal.measured : goal.baseline).c_str(),
                        (ranTop ? goal.baseline : goal.measured).c_str());
        if (!ranTop || !ranBottom) continue;
        // Round i of the measured side against round i of its baseline.
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(top->second.size(), bottom->second.size()); ++i)
            ratios.push_back(top->second[i] / bottom->second[i]);
        if (ratios.empty()) continue;
        ++measured;
        const double ratio = median(ratios);
        const bool met = ratio <= goal.goal;
        if (!met) missed.push_back(goal.label);
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("ratio %s: %s (goal <= %s, spread %s..%s over %zu run%s)%s\n",
                    goal.label.c_str(), ratioText(ratio).c_str(), ratioText(goal.goal).c_str(),
                    ratioText(*low).c_str(), ratioText(*high).c_str(), ratios.size(),
                    ratios.size() == 1 ? "" : "s", met ? "" : "  MISSED");
    }
    if (measured == 0) {
        std::printf(
            "bench: no goal measured: the benchmarks run measure none of the %d goals "
            "with its baseline (exit 0)\n",
            int(goals().size()));
    } else if (missed.empty()) {
        std::printf("bench: %d of %d goals measured, all met (exit 0)\n", measured,
                    int(goals().size()));
    } else {
        std::string names;
        for (const std::string& label : missed)
            names += (names.empty() ? "" : "; ") + label;
        std::printf("bench: %zu of %d goals missed: %s (exit %d: a goal missed)\n", missed.size(),
                    measured, names.c_str(), kExitGoalMissed);
    }
    benchmark::Shutdown();
    return missed.empty() ? 0 : kExitGoalMissed;
}
