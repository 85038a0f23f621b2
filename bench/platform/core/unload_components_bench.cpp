// Tearing down a scene whose objects carry the components each subsystem keeps a list of: a mesh
// renderer, a collider, a navigation agent and an audio source. Each leaves its subsystem's list
// as it is disabled; the time per object must not grow with the scene.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/ratios.h"
#include "platform/core/engine.h"

namespace {

using namespace kestrel;

std::string sceneOf(int objects) {
    std::string text = R"({"name": "Crowded", "objects": [)";
    for (int i = 0; i < objects; ++i) {
        if (i > 0) text += ',';
        text += R"({"name": "Thing", "position": [)" + std::to_string(i % 200) + ", 0, " +
                std::to_string(i / 200) + R"(], "components": [
            {"type": "MeshRenderer"},
            {"type": "BoxCollider"},
            {"type": "NavMeshAgent"},
            {"type": "AudioSource"}]})";
    }
    return text + "]}";
}

void unloadObjectsWithComponents(benchmark::State& state) {
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    const int objects = int(state.range(0));
    const std::string scene = sceneOf(objects);
    for (auto _ : state) {
        Status status = engine.openSceneText(scene, "crowded.json");
        if (!status) state.SkipWithError(status.message().c_str());
        auto start = std::chrono::steady_clock::now();
        status = engine.openSceneText(R"({"name": "Empty", "objects": []})", "empty.json");
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!status) state.SkipWithError(status.message().c_str());
        state.SetIterationTime(took.count() / objects);
    }
}
BENCHMARK(unloadObjectsWithComponents)->Arg(1000)->Arg(16000)->UseManualTime()->Iterations(4);

const bool goals = addRatioGoal(
    {"unload 16,000 objects with a mesh, collider, agent and sound / 1,000, per object",
     "unloadObjectsWithComponents/16000/iterations:4/manual_time",
     "unloadObjectsWithComponents/1000/iterations:4/manual_time", 1.5});

}  // namespace
