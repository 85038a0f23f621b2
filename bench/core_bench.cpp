// Costs of the engine's core against what the same work costs without it.

#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/ratios.h"
#include "platform/core/engine.h"
#include "platform/core/messages.h"
#include "platform/core/time.h"

using namespace kestrel;

namespace {

class Counter : public Behaviour {
public:
    long frames = 0, pings = 0;
    void onFrame() override { ++frames; }
    void onLateFrame() override { ++frames; }
    void onGui() override { ++frames; }
    virtual void ping() { ++pings; }
    void Ping() { ++pings; }
    static void describe(Describe<Counter>& d) { d.op("Ping", &Counter::Ping); }
};

std::unique_ptr<Engine> quietEngine() {
    EngineOptions options;
    options.echoLog = false;
    return std::make_unique<Engine>(options);
}

constexpr int kBehaviours = 10000;

// ---- per-frame dispatch ---------------------------------------------------------------------

// A whole frame at time scale 0 (no physics steps): its three hook passes over every behaviour
// plus the frame's fixed work.
void frameOfBehaviours(benchmark::State& state) {
    auto engine = quietEngine();
    for (int i = 0; i < kBehaviours; ++i)
        engine->createObject("B").addComponent<Counter>();
    engine->runFrame();
    engine->time().setTimeScale(0);
    for (auto _ : state)
        engine->runFrame();
}
BENCHMARK(frameOfBehaviours);

// The least any frame can cost: the same three virtual hooks called on the same objects.
void rawVirtualHooks(benchmark::State& state) {
    auto engine = quietEngine();
    std::vector<Behaviour*> behaviours;
    for (int i = 0; i < kBehaviours; ++i)
        behaviours.push_back(&engine->createObject("B").addComponent<Counter>());
    for (auto _ : state) {
        for (Behaviour* b : behaviours)
            b->onFrame();
        for (Behaviour* b : behaviours)
            b->onLateFrame();
        for (Behaviour* b : behaviours)
            b->onGui();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(rawVirtualHooks);

// ---- named messages -------------------------------------------------------------------------

struct OneReceiver {
    std::unique_ptr<Engine> engine = quietEngine();
    GameObject& object = engine->createObject("Target");
    Counter& counter = object.addComponent<Counter>();
};

void directVirtualCall(benchmark::State& state) {
    OneReceiver r;
    Counter* target = &r.counter;
    benchmark::DoNotOptimize(target);
    for (auto _ : state) {
        target->ping();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(directVirtualCall);

void messageCachedName(benchmark::State& state) {
    OneReceiver r;
    static const Name ping("Ping");
    for (auto _ : state)
        benchmark::DoNotOptimize(sendMessage(r.object, ping));
}
BENCHMARK(messageCachedName);

void messageLookedUpEachTime(benchmark::State& state) {
    OneReceiver r;
    std::string name = "Ping";
    for (auto _ : state)
        benchmark::DoNotOptimize(sendMessage(r.object, std::string_view(name)));
}
BENCHMARK(messageLookedUpEachTime);

// ---- scene loading --------------------------------------------------------------------------

const std::string& generatedScene() {
    static const std::string text = [] {
        nlohmann::json objects = nlohmann::json::array();
        for (int i = 0; i < kBehaviours; ++i)
            objects.push_back(
                {{"name", "Object " + std::to_string(i)},
                 {"tag", i % 100 == 0 ? "Enemy" : "Untagged"},
                 {"position", {i % 100, 0, i / 100}},
                 {"rotation", {0, i % 360, 0}},
                 {"components",
                  {{{"type", "Text"}, {"fields", {{"text", "label"}, {"fontSize", 12}}}}}}});
        return nlohmann::json{{"name", "Generated"}, {"objects", objects}}.dump();
    }();
    return text;
}

void loadGeneratedScene(benchmark::State& state) {
    auto engine = quietEngine();
    const std::string& text = generatedScene();
    for (auto _ : state) {
        Status status = engine->openSceneText(text, "generated.json");  // also unloads the last one
        if (!status) state.SkipWithError(status.message().c_str());
    }
}
BENCHMARK(loadGeneratedScene)->Unit(benchmark::kMillisecond);

void parseGeneratedSceneJsonOnly(benchmark::State& state) {
    const std::string& text = generatedScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(parseGeneratedSceneJsonOnly)->Unit(benchmark::kMillisecond);

// ---- find by tag ------------------------------------------------------------------------------

void findAllWithTag(benchmark::State& state) {
    auto engine = quietEngine();
    const int total = int(state.range(0)), tagged = int(state.range(1));
    for (int i = 0; i < total; ++i) {
        GameObject& object = engine->createObject("O");
        if (i % (total / tagged) == 0) object.setTag("Enemy");
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->findAllWithTag("Enemy"));
}
BENCHMARK(findAllWithTag)->Args({1000, 100})->Args({10000, 100})->Args({10000, 1000});

const bool goals = addRatioGoal({"frame of 10,000 behaviours / raw virtual hooks",
                                 "frameOfBehaviours", "rawVirtualHooks", 1.5}) &&
                   addRatioGoal({"message, cached name / direct virtual call", "messageCachedName",
                                 "directVirtualCall", 5}) &&
                   addRatioGoal({"message, name looked up / direct virtual call",
                                 "messageLookedUpEachTime", "directVirtualCall", 30}) &&
                   addRatioGoal({"load 10,000-object scene / JSON parse alone",
                                 "loadGeneratedScene", "parseGeneratedSceneJsonOnly", 3}) &&
                   addRatioGoal({"find 100 tagged among 10,000 / among 1,000",
                                 "findAllWithTag/10000/100", "findAllWithTag/1000/100", 1.5});

}  // namespace
