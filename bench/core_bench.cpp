// Costs of the engine's core against what the same work costs without it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/ping_target.h"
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

// A frame has nothing to run on most behaviours of a big scene: the ones on hidden objects (the
// groups a mission shows later) and the ones with no frame hook (they answer messages). 1,000
// behaviours with hooks, with `idle` such ones made among them, half hidden and half hookless.
class Listener : public Behaviour {
public:
    void Ping() {}
};

void frameAmongIdleBehaviours(benchmark::State& state) {
    auto engine = quietEngine();
    const int idle = int(state.range(0)), live = 1000;
    GameObject& hidden = engine->createObject("Later group");
    hidden.setActive(false);
    for (int i = 0, made = 0; i < live; ++i) {
        engine->createObject("B").addComponent<Counter>();
        for (; made < idle * (i + 1) / live; ++made)
            if (made % 2)
                engine->createObject("Listener").addComponent<Listener>();
            else
                engine->createObject("Waiting", &hidden.transform()).addComponent<Counter>();
    }
    engine->runFrame();
    engine->time().setTimeScale(0);
    for (auto _ : state)
        engine->runFrame();
}
BENCHMARK(frameAmongIdleBehaviours)->Arg(0)->Arg(9000);

// ---- named messages -------------------------------------------------------------------------

struct OneReceiver {
    std::unique_ptr<Engine> engine = quietEngine();
    GameObject& object = engine->createObject("Target");
    Counter& counter = object.addComponent<Counter>();
};

void directVirtualCall(benchmark::State& state) {
    std::unique_ptr<PingTarget> target(makePingTarget());
    for (auto _ : state) {
        target->ping();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(pingsOf(*target));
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

// ---- scene teardown -----------------------------------------------------------------------

class LongWait : public Behaviour {
public:
    Sequence waitLong() { co_await wait(1e6f); }
};

// Unloading a scene of N roots, each with a sequence waiting: the time per root, so a teardown
// that grows faster than the scene shows as a ratio above 1.
void unloadRootsWithSequences(benchmark::State& state) {
    auto engine = quietEngine();
    const int roots = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < roots; ++i) {
            auto& waiter = engine->createObject("Root").addComponent<LongWait>();
            waiter.startSequence(waiter.waitLong());
        }
        auto start = std::chrono::steady_clock::now();
        Status status = engine->openSceneText(R"({"name": "Empty", "objects": []})", "empty.json");
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!status) state.SkipWithError(status.message().c_str());
        state.SetIterationTime(took.count() / roots);
    }
}
// A fixed count of unloads: with the time per root as the iteration time, the default run length
// would mean thousands of unloads.
BENCHMARK(unloadRootsWithSequences)->Arg(1000)->Arg(16000)->UseManualTime()->Iterations(16);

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

const bool goals =
    addRatioGoal({"frame of 10,000 behaviours / raw virtual hooks", "frameOfBehaviours",
                  "rawVirtualHooks", 1.5}) &&
    addRatioGoal({"frame of 1,000 behaviours among 9,000 idle / 1,000 alone",
                  "frameAmongIdleBehaviours/9000", "frameAmongIdleBehaviours/0", 1.2}) &&
    addRatioGoal({"message, cached name / direct virtual call", "messageCachedName",
                  "directVirtualCall", 3}) &&
    addRatioGoal({"message, name looked up / direct virtual call", "messageLookedUpEachTime",
                  "directVirtualCall", 8}) &&
    addRatioGoal({"load 10,000-object scene / JSON parse alone", "loadGeneratedScene",
                  "parseGeneratedSceneJsonOnly", 2}) &&
    addRatioGoal({"unload 16,000 roots / 1,000 roots, per root",
                  "unloadRootsWithSequences/16000/iterations:16/manual_time",
                  "unloadRootsWithSequences/1000/iterations:16/manual_time", 1.5}) &&
    addRatioGoal({"find 100 tagged among 10,000 / among 1,000", "findAllWithTag/10000/100",
                  "findAllWithTag/1000/100", 1.5});

}  // namespace
