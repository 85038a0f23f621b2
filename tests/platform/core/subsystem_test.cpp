// Subsystems run at named points of the frame, between the behaviours' passes: a world that ran a
// step early or late would hand the game last frame's positions or miss what the hooks moved.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/subsystem.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

using Calls = std::vector<std::string>;
// Behaviours and subsystems write to this one list, which is what makes their order relative to
// each other visible.
Calls calls;

// Writes "label.phase" for each phase it is called in. Subclasses that override a phase go through
// say() or the base method, so their calls are still recorded.
class Recording : public Subsystem {
public:
    explicit Recording(std::string label, int order = 1000)
        : label_(std::move(label)), order_(order) {}
    std::string_view name() const override { return label_; }
    int order() const override { return order_; }

    void beforePhysicsStep() override { say("beforePhysicsStep"); }
    void physicsStep(float step) override {
        say("physicsStep");
        lastStep = step;
    }
    void afterPhysicsStep() override { say("afterPhysicsStep"); }
    void afterFrameHooks(float deltaTime) override {
        say("afterFrameHooks");
        lastDelta = deltaTime;
    }
    void animate(float) override { say("animate"); }
    void render() override { say("render"); }
    void beginGui() override { say("beginGui"); }
    void endGui() override { say("endGui"); }
    void endOfFrame() override { say("endOfFrame"); }
    void sceneLoaded(Scene&) override { say("sceneLoaded"); }

    // -1 means the phase was never called. A zero delta is a real value at time scale 0, so 0
    // couldn't serve as the starting value.
    float lastStep = -1, lastDelta = -1;

protected:
    void say(const char* phase) { calls.push_back(label_ + "." + phase); }

private:
    std::string label_;
    int order_;
};

// Made on first use, as a module's subsystem is.
class Late final : public Recording {
public:
    Late() : Recording("late", 1) {}
    static std::unique_ptr<Late> create(Engine&) { return std::make_unique<Late>(); }
};

// Asks for Late in its first after-frame phase.
class Maker final : public Recording {
public:
    explicit Maker(Engine& engine) : Recording("maker"), engine_(engine) {}
    void afterFrameHooks(float deltaTime) override {
        // Recorded before Late is asked for, so the list holds this call whatever the request
        // does.
        Recording::afterFrameHooks(deltaTime);
        if (made) return;
        made = &engine_.subsystem<Late>();
        // Asked again while the same phase is still being walked: both ways of looking must give
        // the object just made, though it isn't yet called in any phase.
        sameDuringThePhase =
            engine_.findSubsystem<Late>() == made && &engine_.subsystem<Late>() == made;
    }
    Late* made = nullptr;
    bool sameDuringThePhase = false;

private:
    Engine& engine_;
};

// Its entries carry no label, which tells them apart from a subsystem's "w." entries in the
// expected lists.
class Hooks final : public Behaviour {
public:
    void onCreate() override { calls.push_back("onCreate"); }
    void onEnable() override { calls.push_back("onEnable"); }
    void onStart() override { calls.push_back("onStart"); }
    void onPhysicsStep() override { calls.push_back("onPhysicsStep"); }
    void onFrame() override { calls.push_back("onFrame"); }
    void onLateFrame() override { calls.push_back("onLateFrame"); }
    void onGui() override { calls.push_back("onGui"); }
    static void describe(Describe<Hooks>&) {}
};

// A device component whose world is made when the first one joins.
class NeedsLate final : public Component {
public:
    static void describe(Describe<NeedsLate>&) {}

protected:
    void onActiveChanged(bool live) override {
        // The result isn't needed: asking is what makes the subsystem, at the moment the component
        // goes live.
        if (live) engine().subsystem<Late>();
    }
};

// Opens a scene from its end-of-frame phase, once.
class Opener final : public Recording {
public:
    explicit Opener(Engine& engine) : Recording("opener"), engine_(engine) {}
    void endOfFrame() override {
        // Recorded ahead of the guard, so a second call within the same frame would show in the
        // count.
        say("endOfFrame");
        // The flag is set before the scene is opened, so an end-of-frame phase reached again, now
        // or in a later frame, doesn't open it twice.
        if (std::exchange(opened, true)) return;
        // The scene's one component needs Late, so opening it makes a subsystem while the engine
        // is in the middle of walking them.
        status = engine_.openSceneText(
            R"({"name": "s", "objects": [{"name": "O", "components": [{"type": "NeedsLate"}]}]})",
            "opened-from-a-phase.json");
    }
    bool opened = false;
    Status status = Status::success();

private:
    Engine& engine_;
};

struct RegisterClasses {
    // Scene texts find a class by the string given here, not by its C++ name: Hooks is
    // "SubsystemTestHooks" in the JSON.
    RegisterClasses() {
        ClassRegistry::instance().add<Hooks>("SubsystemTestHooks");
        ClassRegistry::instance().add<NeedsLate>("NeedsLate");
    }
} registerClasses;

class Subsystems : public EngineTest {
protected:
    Subsystems() { calls.clear(); }
    Recording& add(std::string label, int order = 1000) {
        auto made = std::make_unique<Recording>(std::move(label), order);
        // Taken before the move, which leaves the pointer empty. The object itself stays where it
        // is, so the reference holds for as long as the engine keeps the subsystem.
        Recording& added = *made;
        engine->addSubsystem(std::move(made));
        return added;
    }
    size_t count(const std::string& call) const {
        return size_t(std::count(calls.begin(), calls.end(), call));
    }
};

}  // namespace

TEST_F(Subsystems, PhasesFallBetweenTheHookPassesInFrameOrder) {
    Recording& world = add("w");
    openScene(R"({"name": "s", "objects": [
        {"name": "O", "components": [{"type": "SubsystemTestHooks"}]}]})");
    // sceneLoaded comes after the objects are created and enabled but before onStart, which hasn't
    // run yet.
    EXPECT_EQ(calls, (Calls{"onCreate", "onEnable", "w.sceneLoaded"}));
    frames(1);  // the first frame: one fixed step
    // Drops the opening and the first frame, and with them onStart, which doesn't come again in
    // the list below.
    calls.clear();
    engine->runFrame(0.04);  // two fixed steps
    // The physics group repeats for each fixed step, with the behaviours' hook ahead of the step
    // so that the world takes in what they moved. The rest runs once however many steps there
    // were.
    EXPECT_EQ(calls,
              (Calls{"onPhysicsStep", "w.beforePhysicsStep", "w.physicsStep", "w.afterPhysicsStep",
                     "onPhysicsStep", "w.beforePhysicsStep", "w.physicsStep", "w.afterPhysicsStep",
                     "onFrame", "w.afterFrameHooks", "w.animate", "onLateFrame", "w.render",
                     "w.beginGui", "onGui", "w.endGui", "w.endOfFrame"}));
    EXPECT_FLOAT_EQ(world.lastStep, engine->time().fixedDeltaTime());
    // The frame phases get the time of the whole frame, unlike physicsStep, which gets the fixed
    // step.
    EXPECT_FLOAT_EQ(world.lastDelta, 0.04f);
}

TEST_F(Subsystems, TimeScaleZeroRunsNoPhysicsPhaseAndTheRestWithAZeroDelta) {
    Recording& world = add("w");
    engine->time().setTimeScale(0);
    frames(5);
    for (const char* phase : {"w.beforePhysicsStep", "w.physicsStep", "w.afterPhysicsStep"})
        EXPECT_EQ(count(phase), 0u) << phase;
    for (const char* phase : {"w.afterFrameHooks", "w.animate", "w.render", "w.endOfFrame"})
        EXPECT_EQ(count(phase), 5u) << phase;
    // The value was -1 at the start, so 0 shows that the phase ran and was handed a zero delta.
    EXPECT_EQ(world.lastDelta, 0.0f);
}

TEST_F(Subsystems, OneMadeDuringAPhaseJoinsFromTheNextPhaseInItsOrder) {
    auto owned = std::make_unique<Maker>(*engine);
    Maker& maker = *owned;
    engine->addSubsystem(std::move(owned));
    // In this frame Maker asks for Late in afterFrameHooks. Late misses that phase and is called
    // from animate on, ahead of Maker because its order is 1 against 1000.
    frames(1);
    ASSERT_NE(maker.made, nullptr);
    EXPECT_TRUE(maker.sameDuringThePhase) << "a waiting subsystem is found, not made twice";
    EXPECT_EQ(count("late.afterFrameHooks"), 0u) << "the phase it was made in runs without it";
    EXPECT_EQ(count("late.animate"), 1u);
    auto animate = std::find(calls.begin(), calls.end(), "late.animate");
    // Fatal, because the next line reads the entry after this one.
    ASSERT_NE(animate, calls.end());
    EXPECT_EQ(*(animate + 1), "maker.animate") << "order 1 runs before the default order";
}

TEST_F(Subsystems, EachPhaseRunsInAscendingOrderThenInTheOrderMade) {
    // Added out of order on purpose, with two at 100: "physics" was made first and so runs before
    // "physics2". "plain" takes the default 1000 and comes last.
    add("audio", 500);
    add("physics", 100);
    add("plain");
    add("navigation", 200);
    add("physics2", 100);
    frames(1);
    // One phase is enough to show the walk's order, so the other calls of the frame are left out.
    Calls renders;
    for (const std::string& call : calls)
        if (call.ends_with(".render")) renders.push_back(call);
    EXPECT_EQ(renders, (Calls{"physics.render", "physics2.render", "navigation.render",
                              "audio.render", "plain.render"}));
}

TEST_F(Subsystems, ASceneOpenedFromAPhaseLetsItsNewSubsystemsInAfterThatPhase) {
    auto owned = std::make_unique<Opener>(*engine);
    Opener& opener = *owned;
    engine->addSubsystem(std::move(owned));
    add("after");  // walked after the opener, in the same end-of-frame phase
    frames(1);
    // Fatal, because a scene that failed to open would make no Late, and the zero counts below
    // would then pass for the wrong reason.
    ASSERT_TRUE(opener.status.ok()) << opener.status.message();
    EXPECT_NE(engine->findSubsystem<Late>(), nullptr);
    EXPECT_EQ(count("late.sceneLoaded"), 0u) << "made during the outer phase, so it waits";
    for (const char* phase : {"opener.endOfFrame", "after.endOfFrame"})
        EXPECT_EQ(count(phase), 1u) << phase << ": the outer walk goes on undisturbed";
    EXPECT_EQ(count("late.endOfFrame"), 0u);
    calls.clear();
    // The phase that made Late is over, so the next frame calls it from its first phase on.
    frames(1);
    EXPECT_EQ(count("late.afterFrameHooks"), 1u);
}
