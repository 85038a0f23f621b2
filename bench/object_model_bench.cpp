// Costs of the object model that physics and rendering lean on every frame: world placement
// reads of nodes that did not move, and finding components by type.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/ratios.h"
#include "platform/core/engine.h"

using namespace kestrel;

namespace {

std::unique_ptr<Engine> quietEngine() {
    EngineOptions options;
    options.echoLog = false;
    return std::make_unique<Engine>(options);
}

// ---- world placement ----------------------------------------------------------------------

constexpr int kChains = 1000, kDepth = 10;  // 10,000 nodes, as deep as a rigged character

struct DeepNodes {
    std::unique_ptr<Engine> engine = quietEngine();
    std::vector<Transform*> nodes;
    DeepNodes() {
        for (int chain = 0; chain < kChains; ++chain) {
            Transform* parent = nullptr;
            for (int level = 0; level < kDepth; ++level) {
                Transform& node = engine->createObject("N", parent).transform();
                node.setLocalPosition({0.1f * float(chain), 1, 0});
                node.setLocalEulerAngles({0, 3, 1});
                nodes.push_back(&node);
                parent = &node;
            }
        }
    }
};

// What each read cost before the cache: the point folded up through every ancestor.
Vector3 freshPosition(const Transform& node) {
    Vector3 point = node.localPosition();
    for (const Transform* above = node.parent(); above; above = above->parent())
        point = above->localRotation() * (above->localScale() * point) + above->localPosition();
    return point;
}

void worldPositionCached(benchmark::State& state) {
    DeepNodes scene;
    for (auto _ : state)
        for (Transform* node : scene.nodes)
            benchmark::DoNotOptimize(node->position());
}
BENCHMARK(worldPositionCached);

void worldPositionRecomputed(benchmark::State& state) {
    DeepNodes scene;
    for (auto _ : state)
        for (Transform* node : scene.nodes)
            benchmark::DoNotOptimize(freshPosition(*node));
}
BENCHMARK(worldPositionRecomputed);

// ---- find by type ----------------------------------------------------------------------------

class Crowd : public Behaviour {};
class Sought : public Behaviour {};

// One sought component, on the last object made, among a crowd of others: a walk of the scene
// would pay for every object before it.
void findObjectOfType(benchmark::State& state) {
    auto engine = quietEngine();
    const int objects = int(state.range(0));
    for (int i = 1; i < objects; ++i)
        engine->createObject("C").addComponent<Crowd>();
    engine->createObject("S").addComponent<Sought>();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->findObjectOfType<Sought>());
}
BENCHMARK(findObjectOfType)->Arg(100)->Arg(10000);

const bool goals = addRatioGoal({"world position of 10,000 still deep nodes, cached / recomputed",
                                 "worldPositionCached", "worldPositionRecomputed", 0.25}) &&
                   addRatioGoal({"find by type among 10,000 / among 100", "findObjectOfType/10000",
                                 "findObjectOfType/100", 1.5});

}  // namespace
