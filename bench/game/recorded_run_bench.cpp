// A mission played by the bot, headless, with and without the run being recorded: what writing
// each frame's input and state digest costs. Then the replay of such a recording: the wall time
// it takes against the game time it covers (0.01: a hundred game seconds per wall second).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "bench/ratios.h"
#include "game/autoplay_bot.h"
#include "game/game_digest.h"
#include "game/game_start.h"
#include "game/game_statics.h"
#include "platform/app/options.h"
#include "platform/app/run_recording.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

using namespace kestrel;

namespace {

// Mission 6: foot soldiers and a tank for the bot to fight, so every frame has bodies to digest.
constexpr const char* kMission = "5";
constexpr long kFrames = 1200;

const GameHooks& gameHooks() {
    static const GameHooks hooks{nullptr, resetRunState,   readRunState, setRunValue,
                                 nullptr, digestGameState, startGame};
    return hooks;
}

std::string recordingPath() {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/kestrel-bench-mission.rec";
}

// The mission loaded with its run state fresh; the bot plays it unless a replay will.
std::unique_ptr<Engine> loadMission(bool withBot) {
    resetRunState();
    (void)setRunValue("MainMenu.CurrentLevel", kMission);
    EngineOptions options;
    options.echoLog = false;
    auto engine = std::make_unique<Engine>(options);
    if (withBot) engine->input().addSource(std::make_unique<AutoplayBot>(*engine));
    return engine;
}

bool openMission(benchmark::State& state, Engine& engine) {
    if (Status opened = engine.openScene("Industrial_map"); !opened) {
        state.SkipWithError(opened.message().c_str());
        return false;
    }
    return true;
}

// kFrames of the mission, with the recorder writing each one when `record` is set.
void missionFrames(benchmark::State& state, bool record) {
    for (auto _ : state) {
        auto engine = loadMission(true);
        Options options;
        options.scene = "Industrial_map";
        options.runValues = {{"MainMenu.CurrentLevel", kMission}};
        options.recordPath = recordingPath();
        RunRecorder recorder;
        std::string error;
        if (record && !recorder.start(options, *engine, gameHooks(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (!openMission(state, *engine)) return;
        const auto start = std::chrono::steady_clock::now();
        for (long frame = 0; frame < kFrames; ++frame) {
            engine->runFrame(Engine::kHeadlessFrame);
            if (record) recorder.afterFrame(*engine, Engine::kHeadlessFrame);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        if (record) (void)recorder.finish();
    }
}

void missionUnrecorded(benchmark::State& state) {
    missionFrames(state, false);
}
void missionRecorded(benchmark::State& state) {
    missionFrames(state, true);
}
BENCHMARK(missionUnrecorded)->UseManualTime()->Iterations(2);
BENCHMARK(missionRecorded)->UseManualTime()->Iterations(2);

// The recording the benchmark above wrote, played back with no bot and checked frame by frame.
void missionReplayed(benchmark::State& state) {
    std::string error;
    std::optional<Recording> recording = readRecording(recordingPath(), error);
    if (!recording) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        RunReplayer replayer(*recording);
        auto engine = loadMission(false);
        if (!replayer.start(*engine, gameHooks(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (!openMission(state, *engine)) return;
        const auto start = std::chrono::steady_clock::now();
        for (long frame = 0; frame < replayer.frames(); ++frame) {
            engine->runFrame(replayer.delta(frame));
            if (!replayer.afterFrame(*engine)) {
                state.SkipWithError(("the replay diverged at " + replayer.divergence()).c_str());
                return;
            }
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(missionReplayed)->UseManualTime()->Iterations(2);

// The game time the recording covers, as a time to compare the replay's wall time with.
void recordedGameTime(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(double(kFrames) * Engine::kHeadlessFrame);
}
BENCHMARK(recordedGameTime)->UseManualTime()->Iterations(1);

const bool goals = addRatioGoal({"frame with recording / frame without, mission 6 with the bot",
                                 "missionRecorded/iterations:2/manual_time",
                                 "missionUnrecorded/iterations:2/manual_time", 1.05}) &&
                   addRatioGoal({"replay wall time / original simulated time, mission 6",
                                 "missionReplayed/iterations:2/manual_time",
                                 "recordedGameTime/iterations:1/manual_time", 0.01});

}  // namespace
