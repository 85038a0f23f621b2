// Opening the "MainMenu" scene (reading its file, building its objects, their references and
// the canvas, running the menu's start) against parsing the same file's JSON alone: the load
// should cost a small multiple of the parse it cannot avoid.

#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "bench/ratios.h"
#include "game/game_statics.h"
#include "platform/core/engine.h"

namespace {

using namespace kestrel;

std::string menuFileText(const Engine& engine) {
    std::ifstream file(engine.contentPath("scenes/main_menu.json"));
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void BM_MenuSceneLoad(benchmark::State& state) {
    resetRunState();
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    engine.makeCurrent();
    for (auto _ : state) {
        Status status = engine.openScene("MainMenu");
        if (!status) return state.SkipWithError(status.message().c_str());
        engine.runFrame();  // the menu's start and first frame
    }
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMillisecond);

void BM_MenuSceneJsonParse(benchmark::State& state) {
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    const std::string text = menuFileText(engine);
    if (text.empty()) return state.SkipWithError("no scenes/main_menu.json");
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_MenuSceneJsonParse)->Unit(benchmark::kMillisecond);

const bool registered = addRatioGoal(
    {"menu scene load / JSON parse of its file", "BM_MenuSceneLoad", "BM_MenuSceneJsonParse", 5});

}  // namespace
