// Switching scenes: a plain load lands at the start of the next frame, an asynchronous one
// parses in the background and activates on the main thread; a scene that can't load is refused
// and the current one stays.

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/async_load.h"
#include "platform/core/engine.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// One list for the probes of both scenes: it lives outside the behaviours, so a destroy hook can
// still write to it and the order across a switch can be compared.
std::vector<std::string> events;

class SwitchProbe : public Behaviour {
public:
    std::string id;
    // Empty means ask for nothing. It isn't described in describe(), so a test sets it on the live
    // probe.
    std::string loadOnFirstFrame;  // scene to ask for in the first onFrame
    void onCreate() override { events.push_back(id + ".create"); }
    void onFrame() override {
        if (loadOnFirstFrame.empty()) return;
        // The exchange empties the field as it hands the name over, so the request is made once
        // however many frames the probe lives. The ".asked" entry comes after the call returns,
        // which shows that loadScene came back to a probe that was still alive.
        engine().loadScene(std::exchange(loadOnFirstFrame, ""));
        events.push_back(id + ".asked");
    }
    void onLateFrame() override { events.push_back(id + ".late"); }
    void onDestroy() override { events.push_back(id + ".destroy"); }
    static void describe(Describe<SwitchProbe>& d) { d.field("id", &SwitchProbe::id); }
};

struct RegisterProbe {
    RegisterProbe() { ClassRegistry::instance().add<SwitchProbe>("SwitchProbe"); }
} registerProbe;

class SceneSwitch : public testing::Test {
protected:
    // The list is cleared before the scene opens, so what the opening itself records is still in
    // it when a test starts; a test that wants later events alone clears again.
    SceneSwitch() {
        events.clear();
        EngineOptions options;
        options.echoLog = false;
        options.contentDir = KESTREL_TEST_FIXTURES "/content";
        engine = std::make_unique<Engine>(options);
        // EXPECT rather than ASSERT: a fatal assertion returns from its function, which a
        // constructor can't do.
        Status opened = engine->openScene("First");
        EXPECT_TRUE(opened.ok()) << opened.message();
    }
    // Runs frames until the load is done (the parse runs on another thread), at most 5 s.
    void finish(AsyncLoad& load) {
        // Activation needs frames and the parse needs time, so each turn gives both: 500 turns of
        // 10 ms make the 5 s. Running out is silent, so callers check isDone() themselves.
        for (int i = 0; i < 500 && !load.isDone(); ++i) {
            engine->runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::unique_ptr<Engine> engine;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(SceneSwitch, PlainLoadLetsTheFrameFinishOnTheOldScene) {
    EXPECT_EQ(engine->activeSceneBuildIndex(), 0);
    engine->findObjectOfType<SwitchProbe>()->loadOnFirstFrame =
        "second";  // names match in any case
    events.clear();
    engine->runFrame();
    // The request came in onFrame, yet the old probe still gets its late hook and no destroy in
    // that frame.
    EXPECT_EQ(events, (Events{"first.asked", "first.late"}));
    EXPECT_EQ(engine->activeScene()->name(), "First");
    engine->runFrame();
    // The second frame adds no "first.late": the old probe is destroyed before the new one is
    // created, and the new one already takes part in that same frame.
    EXPECT_EQ(events, (Events{"first.asked", "first.late", "first.destroy", "second.create",
                              "second.late"}));
    EXPECT_EQ(engine->activeSceneBuildIndex(), 1);
    EXPECT_EQ(engine->find("Switcher"), nullptr);
}

TEST_F(SceneSwitch, RefusedLoadsKeepTheCurrentSceneWithOneErrorLine) {
    struct Case {
        std::function<void(Engine&)> ask;
        const char* says;
    };
    const Case cases[] = {
        {[](Engine& e) { e.loadScene(9); }, "no scene with build index 9"},
        {[](Engine& e) { e.loadScene("Nowhere"); }, "no scene named \"Nowhere\""},
        {[](Engine& e) { e.loadScene("Broken"); }, "content/scenes/broken.json"},
    };
    for (const Case& c : cases) {
        // Without this the error of the case before would still be counted, and the count of 1
        // would fail from the second case on.
        engine->log().clear();
        c.ask(*engine);
        // The first frame is where an accepted load would land; the second shows that the refusal
        // isn't logged again.
        engine->runFrames(2);
        EXPECT_EQ(engine->log().count(LogLevel::Error), 1u) << c.says;
        EXPECT_TRUE(engine->log().contains(c.says, LogLevel::Error)) << c.says;
        EXPECT_EQ(engine->activeScene()->name(), "First");
        EXPECT_NE(engine->find("Switcher"), nullptr);
    }
}

TEST_F(SceneSwitch, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    std::shared_ptr<AsyncLoad> load = engine->loadSceneAsync("Second");
    load->allowSceneActivation = false;
    // The parse may already be over here, so 0.9 itself has to pass; the small margin allows for
    // that.
    EXPECT_LT(load->progress(), 0.9f + 1e-6f);
    for (int i = 0; i < 100 && load->progress() < 0.9f; ++i) {
        engine->runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Further frames after the parse show that the flag holds the load, not a lack of frames.
    engine->runFrames(3);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine->activeScene()->name(), "First") << "frames go on in the old scene meanwhile";
    load->allowSceneActivation = true;
    finish(*load);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_FALSE(load->failed());
    EXPECT_EQ(engine->activeScene()->name(), "Second");
}

TEST_F(SceneSwitch, AsyncLoadOfABrokenSceneFailsAndKeepsTheScene) {
    // Build index 2 is the scene that can't load; First is 0 and Second is 1.
    std::shared_ptr<AsyncLoad> load = engine->loadSceneAsync(2);
    finish(*load);
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(engine->activeScene()->name(), "First");
    EXPECT_EQ(engine->log().count(LogLevel::Error), 1u);
}

TEST_F(SceneSwitch, APlainLoadForcesQueuedAsyncLoadsThroughFirstAndLandsLast) {
    std::shared_ptr<AsyncLoad> held = engine->loadSceneAsync("Second");
    held->allowSceneActivation = false;
    engine->loadScene("First");
    // One frame without sleeping has to be enough for both loads, although the first one isn't
    // allowed to activate and its parse may still be running.
    engine->runFrame();
    EXPECT_TRUE(held->isDone());
    EXPECT_EQ(engine->activeScene()->name(), "First");
    // The active scene is First either way, so only the create event of the second scene's probe
    // can prove that it was opened in between.
    EXPECT_NE(std::find(events.begin(), events.end(), "second.create"), events.end())
        << "the queued scene was activated on the way";
}
