// A whole mission of Industrial_map played headless by the autoplay bot, from the briefing to
// its completion banner: how much wall time a second of game takes. The mission is 47, the
// heaviest of the 48 (the most enemies at once: raiders, sleepers, tanks, a helicopter, a jet). The
// baseline is the simulated time itself, so the ratio reads as wall seconds per game second.
// The run also prints the process's peak resident memory while it plays.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/ratios.h"
#include "frontend/mainmenu.h"
#include "game/autoplay_bot.h"
#include "game/game_statics.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "state/gamemanager.h"

using namespace kestrel;

namespace {

constexpr int kMission = 46;             // 0-based: mission 47
constexpr double kLongestSeconds = 280;  // its time limit
// Game seconds the measured run played, for the baseline beside it (a seed gives one run).
double playedSeconds = 1;

// Linux keeps the resident peak ("VmHWM") and lets a process start it afresh.
void restartPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
double peakMemoryMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void missionWithTheBot(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetRunState();
        restartPeakMemory();
        EngineOptions options;
        options.echoLog = false;
        auto engine = std::make_unique<Engine>(options);
        engine->makeCurrent();
        engine->input().addSource(std::make_unique<AutoplayBot>(*engine));
        MainMenu::CurrentLevel = kMission;
        Status opened = engine->openScene("Industrial_map");
        if (!opened.ok()) {
            state.SkipWithError(opened.message().c_str());
            return;
        }
        state.ResumeTiming();
        while (engine->time().timeAsDouble() < kLongestSeconds &&
               GameManager::EnemiesKill != GameManager::EnemiesToBeKilled)
            engine->runFrames(1);
        state.PauseTiming();
        playedSeconds = engine->time().timeAsDouble();
        state.counters["kills"] = GameManager::EnemiesKill;
        state.counters["game_s"] = playedSeconds;
        engine.reset();
        peak = std::max(peak, peakMemoryMegabytes());
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    static bool told = false;
    if (!told) {
        told = true;
        std::printf("mission %d with the bot: %.1f s of game, peak memory %.0f MB\n", kMission + 1,
                    playedSeconds, peak);
    }
}
// Nanoseconds, the unit the baseline reports in: goals compare the numbers as reported.
BENCHMARK(missionWithTheBot)->Iterations(1);

// The simulated seconds of the run beside it, as a time to compare with.
void missionSimulatedSeconds(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(playedSeconds);
}
BENCHMARK(missionSimulatedSeconds)->UseManualTime()->Iterations(1);

const bool goals = addRatioGoal({"wall time / simulated time, mission 47 with the bot",
                                 "missionWithTheBot/iterations:1",
                                 "missionSimulatedSeconds/iterations:1/manual_time", 0.01});

}  // namespace
