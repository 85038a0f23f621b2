// The order of hooks is what the game's start-up logic stands on: these tests record the calls
// behaviours receive and compare them with the engine's rules.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/template_library.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// One list for every behaviour, so that the order between different objects can be compared, not
// just the order within one. It outlives each test, which is why the fixture empties it.
std::vector<std::string> calls;

// Logs each hook as "id.hook", for example "A1.create". The frame, start and destroy hooks have no
// side effects, so an expected list in a test is purely the engine's doing.
class Recorder : public Behaviour {
public:
    // A "?" in a failing list means that a hook ran before the test had set the id.
    std::string id = "?";
    bool hideSelfOnCreate = false;
    void onCreate() override {
        calls.push_back(id + ".create");
        // Hiding happens inside the create hook, before the engine would go on to the enable hook.
        if (hideSelfOnCreate) gameObject().setActive(false);
    }
    void onEnable() override { calls.push_back(id + ".enable"); }
    void onDisable() override { calls.push_back(id + ".disable"); }
    void onStart() override { calls.push_back(id + ".start"); }
    void onFrame() override { calls.push_back(id + ".frame"); }
    void onLateFrame() override { calls.push_back(id + ".late"); }
    void onDestroy() override { calls.push_back(id + ".destroy"); }
    // Lets the "fields" of scene and template text set the id. It is filled in before the create
    // hook, as the expected "A1.create" shows.
    static void describe(Describe<Recorder>& d) { d.field("id", &Recorder::id); }
};

// The constructor of this static object registers the type name during static initialisation, so
// scene and template text in the tests can already refer to "Recorder".
struct RegisterRecorder {
    RegisterRecorder() { ClassRegistry::instance().add<Recorder>("Recorder"); }
} registerRecorder;

class Lifecycle : public EngineTest {
protected:
    Lifecycle() { calls.clear(); }
    // The id is set only after addComponent returns. Tests that check create and enable hooks by
    // id therefore add to an inactive object and activate it afterwards.
    Recorder& recorder(GameObject& object, const std::string& id) {
        auto& r = object.addComponent<Recorder>();
        r.id = id;
        return r;
    }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(Lifecycle, SceneObjectsCreateAndEnableInterleavedBeforeAnyStart) {
    openScene(R"({"name": "s", "objects": [
        {"name": "A", "components": [{"type": "Recorder", "fields": {"id": "A1"}},
                                     {"type": "Recorder", "fields": {"id": "A2"}}],
         "children": [{"name": "C", "components": [{"type": "Recorder", "fields": {"id": "C"}}]}]},
        {"name": "Off", "active": false, "components": [{"type": "Recorder", "fields": {"id": "Off"}}]},
        {"name": "B", "components": [{"type": "Recorder", "enabled": false, "fields": {"id": "B"}}]}]})");
    // Each behaviour is enabled right after its own create, and a child follows all its parent's
    // behaviours but precedes the next root. "Off" is inactive and gets nothing; B is disabled on
    // an active object, so it is created but not enabled.
    EXPECT_EQ(calls, (Calls{"A1.create", "A1.enable", "A2.create", "A2.enable", "C.create",
                            "C.enable", "B.create"}));
    calls.clear();
    frames(1);
    // Every start comes before the first frame hook, and each hook finishes for all behaviours
    // before the next kind begins. B stays out, being disabled.
    EXPECT_EQ(calls, (Calls{"A1.start", "A2.start", "C.start", "A1.frame", "A2.frame", "C.frame",
                            "A1.late", "A2.late", "C.late"}));
}

TEST_F(Lifecycle, ActivationRunsPendingHooksOnceAndOnlyOnRealChanges) {
    GameObject& parent = engine->createObject("Parent");
    parent.setActive(false);
    GameObject& child = engine->createObject("Child", &parent.transform());
    recorder(child, "C");
    EXPECT_TRUE(calls.empty()) << "no hook of any kind on an inactive object";

    child.setActive(false);
    // The child's own flag changes twice, but hooks follow the activity of the whole chain, which
    // the parent keeps off.
    child.setActive(true);  // parent still inactive: nothing changes
    EXPECT_TRUE(calls.empty());

    parent.setActive(true);
    EXPECT_EQ(calls, (Calls{"C.create", "C.enable"}));
    parent.setActive(true);  // no change, no hook
    frames(1);
    parent.setActive(false);
    parent.setActive(true);
    // The list covers the whole test. The second activation brings only another enable: create and
    // start are not repeated.
    EXPECT_EQ(calls, (Calls{"C.create", "C.enable", "C.start", "C.frame", "C.late", "C.disable",
                            "C.enable"}));
}

TEST_F(Lifecycle, DisabledBehaviourStartsOnTheFrameItIsEnabledAndOnlyOnce) {
    GameObject& object = engine->createObject("O");
    object.setActive(false);
    Recorder& r = recorder(object, "R");
    // Disabled while the object is still hidden, so activation finds it disabled and runs create
    // alone.
    r.setEnabled(false);
    object.setActive(true);
    EXPECT_EQ(calls, (Calls{"R.create"}));
    frames(2);
    EXPECT_EQ(calls, (Calls{"R.create"})) << "a disabled behaviour gets no frame hooks";
    r.setEnabled(true);
    frames(1);
    r.setEnabled(false);
    r.setEnabled(true);
    frames(1);
    // Start waits for the first enabled frame, two frames after create. Toggling it again gives a
    // disable and enable pair but no second "R.start".
    EXPECT_EQ(calls, (Calls{"R.create", "R.enable", "R.start", "R.frame", "R.late", "R.disable",
                            "R.enable", "R.frame", "R.late"}));
}

// Makes one object from inside the frame pass; the flag keeps later frames from making more.
class Spawner : public Behaviour {
public:
    void onFrame() override {
        if (done) return;
        done = true;
        GameObject& made = engine().createObject("Made");
        // Hidden while the component is added and named, so the hooks run at setActive(true) with
        // the id "M" in place.
        made.setActive(false);
        made.addComponent<Recorder>().id = "M";
        made.setActive(true);
    }
    bool done = false;
};

TEST_F(Lifecycle, ObjectCreatedDuringFramePassStartsBeforeLateHookAndSkipsThisFramesFrameHook) {
    engine->createObject("Spawner").addComponent<Spawner>();
    frames(1);
    // There is no "M.frame": the new object missed that pass, yet its start still runs ahead of
    // its first late hook.
    EXPECT_EQ(calls, (Calls{"M.create", "M.enable", "M.start", "M.late"}));
}

namespace {

// Every hook and phase of a frame: behaviours' hooks, a sequence's waits, a scheduled operation
// and the subsystems' phases, as one list.
class FrameRecorder : public Behaviour {
public:
    void onStart() override { calls.push_back("start"); }
    void onPhysicsStep() override { calls.push_back("physicsStepHook"); }
    void onFrame() override { calls.push_back("frame"); }
    void onLateFrame() override { calls.push_back("late"); }
    void onGui() override { calls.push_back("gui"); }
    // Not a hook: it is reached by name through schedule, which is why describe registers it as an
    // operation.
    void Tick() { calls.push_back("scheduled"); }
    // Each co_await suspends the sequence, so the line logged after it marks the point of the
    // frame at which the engine resumes it.
    Sequence waits() {
        co_await nextFrame();
        calls.push_back("sequence.nextFrame");
        co_await endOfFrame();
        calls.push_back("sequence.endOfFrame");
    }
    static void describe(Describe<FrameRecorder>& d) { d.op("Tick", &FrameRecorder::Tick); }
};

// Logs with the prefix "world." so that the subsystem's phases stand apart from the behaviours'
// hooks in the shared list.
class PhaseRecorder final : public Subsystem {
public:
    std::string_view name() const override { return "phases"; }
    void beforePhysicsStep() override { calls.push_back("world.beforePhysicsStep"); }
    void physicsStep(float) override { calls.push_back("world.physicsStep"); }
    void afterPhysicsStep() override { calls.push_back("world.afterPhysicsStep"); }
    void afterFrameHooks(float) override { calls.push_back("world.afterFrameHooks"); }
    void animate(float) override { calls.push_back("world.animate"); }
    void render() override { calls.push_back("world.render"); }
    void beginGui() override { calls.push_back("world.beginGui"); }
    void endGui() override { calls.push_back("world.endGui"); }
    void endOfFrame() override { calls.push_back("world.endOfFrame"); }
};

}  // namespace

TEST_F(Lifecycle, OneFrameRunsEveryHookAndPhaseInTheEnginesOrder) {
    engine->addSubsystem(std::make_unique<PhaseRecorder>());
    auto& recorded = engine->createObject("R").addComponent<FrameRecorder>();
    recorded.startSequence(recorded.waits());
    // With a delay of 0 the call falls due within the very next frame, so it appears in that
    // frame's list.
    recorded.schedule("Tick", 0);
    calls.clear();
    frames(1);  // the first frame advances one fixed step, so exactly one physics step runs
    // Start precedes even the physics step. The behaviours' step hook runs before the subsystem's
    // three physics phases, and the two waits of the sequence resume far apart: one after the
    // frame hooks, the other after the gui has ended.
    EXPECT_EQ(calls, (Calls{"start", "physicsStepHook", "world.beforePhysicsStep",
                            "world.physicsStep", "world.afterPhysicsStep", "frame",
                            "world.afterFrameHooks", "sequence.nextFrame", "scheduled",
                            "world.animate", "late", "world.render", "world.beginGui", "gui",
                            "world.endGui", "sequence.endOfFrame", "world.endOfFrame"}));
}

TEST_F(Lifecycle, CreateHookThatHidesItsObjectLeavesTheNextBehaviourUncreated) {
    GameObject& object = engine->createObject("O");
    object.setActive(false);
    recorder(object, "A").hideSelfOnCreate = true;
    recorder(object, "B");
    object.setActive(true);
    // Neither "A.enable" nor anything of B appears: once A's create hook has hidden the object,
    // the activation under way stops there.
    EXPECT_EQ(calls, (Calls{"A.create"}));
    EXPECT_FALSE(object.activeInHierarchy());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfThePassAndTakesTheChildren) {
    GameObject& parent = engine->createObject("P");
    GameObject& child = engine->createObject("C", &parent.transform());
    recorder(parent, "P");
    recorder(child, "C");
    frames(1);
    calls.clear();
    // Refs, because the objects are gone after the next frame and plain pointers could not be
    // asked whether they still exist.
    Ref<GameObject> parentRef(parent), childRef(child);
    engine->destroy(parent);
    EXPECT_TRUE(parentRef.get()) << "still there until the pass ends";
    EXPECT_EQ(engine->find("P"), &parent);
    frames(1);
    EXPECT_FALSE(parentRef.get());
    EXPECT_FALSE(childRef.get());
    // The two hooks run in opposite orders: disable goes from child to parent, destroy from parent
    // to child. No frame hook appears, as both were already marked when the frame began.
    EXPECT_EQ(calls, (Calls{"C.disable", "P.disable", "P.destroy", "C.destroy"}));
}

TEST_F(Lifecycle, DestroyedDuringFramePassGetsNoLaterHookThatFrame) {
    GameObject& object = engine->createObject("O");
    recorder(object, "R");
    frames(1);
    calls.clear();
    // Asked for between two frames, the destroy already keeps R out of the next frame's frame and
    // late hooks.
    engine->destroy(object);
    frames(1);
    EXPECT_EQ(calls, (Calls{"R.disable", "R.destroy"}));
}

TEST_F(Lifecycle, DelayedDestroyRunsInGameTimeAndHoldsAtTimeScaleZero) {
    GameObject& object = engine->createObject("O");
    Ref<GameObject> ref(object);
    engine->destroy(object, 1.0f);
    object.setActive(false);  // hiding does not cancel a delayed destroy
    // Thirty frames fall short of the one second. The 120 at time scale 0 add nothing, and the
    // last forty carry the game time past it.
    frames(30);
    EXPECT_TRUE(ref.get());
    engine->time().setTimeScale(0);
    frames(120);
    EXPECT_TRUE(ref.get());
    engine->time().setTimeScale(1);
    frames(40);
    EXPECT_FALSE(ref.get());
}

TEST_F(Lifecycle, NeverActiveObjectGetsNoDestroyHook) {
    GameObject& object = engine->createObject("O");
    object.setActive(false);
    recorder(object, "R");
    engine->destroy(object);
    frames(1);
    // The destroy hook is the counterpart of create: an object that was never active had no
    // create, so it leaves silently.
    EXPECT_TRUE(calls.empty());
}

TEST_F(Lifecycle, DestroyingOneBehaviourLeavesTheObject) {
    GameObject& object = engine->createObject("O");
    Recorder& a = recorder(object, "A");
    recorder(object, "B");
    frames(1);
    calls.clear();
    engine->destroy(a);
    frames(1);
    // A is removed before this frame's hooks run, while B carries on without a second enable or
    // start.
    EXPECT_EQ(calls, (Calls{"A.disable", "A.destroy", "B.frame", "B.late"}));
    EXPECT_EQ(object.components().size(), 1u);
}

TEST_F(Lifecycle, KeepAcrossLoadsRootSurvivesASceneLoadWithoutNewHooks) {
    openScene(R"({"name": "first", "objects": [{"name": "Stays", "children": [{"name": "Kid",
        "components": [{"type": "Recorder", "fields": {"id": "K"}}]}]},
        {"name": "Goes", "components": [{"type": "Recorder", "fields": {"id": "G"}}]}]})");
    // Marking the root is enough: the recorder sits on its child, which is kept along with it.
    engine->keepAcrossLoads(*engine->find("Stays"));
    frames(1);
    calls.clear();
    openScene(R"({"name": "second", "objects": []})");
    // No frame has run since the load, so openScene itself finished off the old scene's objects. K
    // is absent because it was neither disabled nor enabled again.
    EXPECT_EQ(calls, (Calls{"G.disable", "G.destroy"}));
    EXPECT_NE(engine->find("Stays/Kid"), nullptr);
    EXPECT_EQ(engine->find("Goes"), nullptr);
    EXPECT_EQ(engine->activeScene()->name(), "second");
}

TEST_F(Lifecycle, TemplateInstanceRunsItsCreateAndEnableHooksBeforeInstantiateReturns) {
    ASSERT_TRUE(
        engine->templates()
            .add(
                "Crate",
                R"({"name": "Crate", "components": [{"type": "Recorder", "fields": {"id": "crate"}}],
                        "children": [{"name": "Lid", "components": [{"type": "Recorder", "fields": {"id": "lid"}}]}]})")
            .ok());
    GameObject& shelf = engine->createObject("Shelf");
    GameObject* crate =
        engine->instantiate("Crate", {1, 2, 3}, math::fromEuler(0, 90, 0), &shelf.transform());
    ASSERT_NE(crate, nullptr);
    // No frame runs in this test, so these hooks can only come from the instantiate call.
    EXPECT_EQ(calls, (Calls{"crate.create", "crate.enable", "lid.create", "lid.enable"}));
    EXPECT_EQ(crate->transform().parent(), &shelf.transform());
    // The shelf is at its default pose, so the position given comes back as it was. A yaw of 90
    // degrees turns +z to +x, hence a forward x of 1.
    EXPECT_NEAR(crate->transform().position().y, 2, 1e-5f);
    EXPECT_NEAR(crate->transform().forward().x, 1, 1e-5f);
    GameObject* second = engine->instantiate("Crate");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, crate) << "each call makes a new copy";
}

TEST_F(Lifecycle, UnknownTemplateGivesNoneAndOneErrorLine) {
    EXPECT_EQ(engine->instantiate("NoSuchThing"), nullptr);
    EXPECT_EQ(log().count(LogLevel::Error), 1u);
    EXPECT_TRUE(log().contains("NoSuchThing", LogLevel::Error));
    // A failed instantiate leaves no half-made object behind.
    EXPECT_EQ(engine->objectCount(), 0u);
}
