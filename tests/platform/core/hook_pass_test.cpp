// A hook pass reaches only the behaviours that have something to run, in creation order, while
// the pass itself enables, disables, hides, shows and destroys them: these tests hold the frame's
// rules through such changes.

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

std::vector<std::string> calls;
using Calls = std::vector<std::string>;

// Records its frame hooks; `during` runs inside its frame hook, once.
class Probe : public Behaviour {
public:
    std::string id;
    std::function<void()> during;
    void onEnable() override { calls.push_back(id + ".enable"); }
    void onDisable() override { calls.push_back(id + ".disable"); }
    void onPhysicsStep() override { calls.push_back(id + ".step"); }
    void onFrame() override {
        calls.push_back(id + ".frame");
        if (auto run = std::exchange(during, nullptr)) run();
    }
    void onLateFrame() override { calls.push_back(id + ".late"); }
    void onGui() override { calls.push_back(id + ".gui"); }
};

// Has only a late hook: the other three are the base ones.
class LateOnly : public Behaviour {
public:
    std::string id;
    void onLateFrame() override { calls.push_back(id + ".late"); }
};

class HookPass : public EngineTest {
protected:
    HookPass() { calls.clear(); }
    Probe& probe(const std::string& id) {
        auto& made = engine->createObject(id).addComponent<Probe>();
        made.id = id;
        return made;
    }
    // The calls of one frame a fixed step long: at time scale 1 it runs one physics step.
    Calls frameCalls() {
        calls.clear();
        engine->runFrame(0.02);
        return calls;
    }
};

}  // namespace

TEST_F(HookPass, ChangesMadeDuringAFramePassFollowTheFramesRules) {
    // A, B and C are made in that order and have run a frame; A's frame hook (the first of the
    // pass) or C's (the last) changes another one.
    struct Case {
        const char* what;
        char actor;  // whose frame hook acts
        std::function<void(Probe&a, Probe&b, Probe&c)> before, act;
        Calls expected;
    };
    const std::vector<Case> cases = {
        {"disabling one yet to come: no hook of it this frame",
         'A',
         nullptr,
         [](Probe&, Probe& b, Probe&) { b.setEnabled(false); },
         {"A.frame", "B.disable", "C.frame", "A.late", "C.late", "A.gui", "C.gui"}},
        {"disabling one already called: its later hooks stop",
         'C',
         nullptr,
         [](Probe& a, Probe&, Probe&) { a.setEnabled(false); },
         {"A.frame", "B.frame", "C.frame", "A.disable", "B.late", "C.late", "B.gui", "C.gui"}},
        {"enabling one yet to come: called in this very pass",
         'A',
         [](Probe&, Probe& b, Probe&) { b.setEnabled(false); },
         [](Probe&, Probe& b, Probe&) { b.setEnabled(true); },
         {"A.frame", "B.enable", "B.frame", "C.frame", "A.late", "B.late", "C.late", "A.gui",
          "B.gui", "C.gui"}},
        {"enabling one the pass is past: from the next pass on",
         'C',
         [](Probe& a, Probe&, Probe&) { a.setEnabled(false); },
         [](Probe& a, Probe&, Probe&) { a.setEnabled(true); },
         {"B.frame", "C.frame", "A.enable", "A.late", "B.late", "C.late", "A.gui", "B.gui",
          "C.gui"}},
        {"showing a hidden one yet to come: called in this pass",
         'A',
         [](Probe&, Probe& b, Probe&) { b.gameObject().setActive(false); },
         [](Probe&, Probe& b, Probe&) { b.gameObject().setActive(true); },
         {"A.frame", "B.enable", "B.frame", "C.frame", "A.late", "B.late", "C.late", "A.gui",
          "B.gui", "C.gui"}},
        {"hiding one yet to come: no hook of it this frame",
         'A',
         nullptr,
         [](Probe&, Probe& b, Probe&) { b.gameObject().setActive(false); },
         {"A.frame", "B.disable", "C.frame", "A.late", "C.late", "A.gui", "C.gui"}},
        {"destroying one yet to come: no hook of it, gone at the pass's end",
         'A',
         nullptr,
         [](Probe&, Probe& b, Probe&) { b.engine().destroy(b.gameObject()); },
         {"A.frame", "C.frame", "B.disable", "A.late", "C.late", "A.gui", "C.gui"}},
        {"a behaviour that hides and shows itself is not called twice",
         'B',
         nullptr,
         [](Probe&, Probe& b, Probe&) {
             b.setEnabled(false);
             b.setEnabled(true);
         },
         {"A.frame", "B.frame", "B.disable", "B.enable", "C.frame", "A.late", "B.late", "C.late",
          "A.gui", "B.gui", "C.gui"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe& a = probe("A");
        Probe& b = probe("B");
        Probe& cc = probe("C");
        const Ref<Probe> made[] = {Ref<Probe>(a), Ref<Probe>(b), Ref<Probe>(cc)};
        frames(1);
        engine->time().setTimeScale(0);
        if (c.before) c.before(a, b, cc);
        Probe& actor = c.actor == 'A' ? a : c.actor == 'B' ? b : cc;
        actor.during = [&] { c.act(a, b, cc); };
        EXPECT_EQ(frameCalls(), c.expected);
        // The hooks of the next frame come from the lists as the changes left them.
        for (const Ref<Probe>& each : made)
            if (Probe* left = each.get()) engine->destroy(left->gameObject());
        engine->time().setTimeScale(1);
        frames(1);
    }
}

TEST_F(HookPass, ShownAgainInAnyOrderTheyRunInCreationOrder) {
    std::vector<Probe*> probes;
    for (const char* id : {"A", "B", "C", "D"})
        probes.push_back(&probe(id));
    frames(1);
    engine->time().setTimeScale(0);
    for (Probe* p : probes)
        p->gameObject().setActive(false);
    for (int i : {2, 0, 3, 1})
        probes[size_t(i)]->gameObject().setActive(true);
    calls.clear();
    frames(1);
    EXPECT_EQ(calls, (Calls{"A.frame", "B.frame", "C.frame", "D.frame", "A.late", "B.late",
                            "C.late", "D.late", "A.gui", "B.gui", "C.gui", "D.gui"}));
}

TEST_F(HookPass, ABehaviourWithoutSomeHooksStillGetsTheOnesItHas) {
    auto& late = engine->createObject("L").addComponent<LateOnly>();
    late.id = "L";
    probe("P");
    frames(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frameCalls(), (Calls{"P.step", "P.frame", "L.late", "P.late", "P.gui"}));
    // Disabled and enabled again, it comes back to the hooks it has, in its place.
    late.setEnabled(false);
    late.setEnabled(true);
    engine->time().setTimeScale(0);
    EXPECT_EQ(frameCalls(), (Calls{"P.frame", "L.late", "P.late", "P.gui"}));
}

// Many behaviours toggled at random between and during passes: each pass calls exactly the ones
// enabled at their turn, in creation order. The holes that leaving leaves, and their squeezing,
// must never reorder the list.
TEST_F(HookPass, RandomTogglesKeepEachPassInCreationOrder) {
    constexpr int kCount = 60;
    std::vector<Probe*> probes;
    for (int i = 0; i < kCount; ++i)
        probes.push_back(&probe(std::to_string(i)));
    frames(1);
    engine->time().setTimeScale(0);
    std::mt19937 generator(7);
    auto toggle = [&](Probe& p) {
        if (generator() % 2)
            p.setEnabled(!p.enabled());
        else
            p.gameObject().setActive(!p.gameObject().activeSelf());
    };
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 10; ++i)
            toggle(*probes[generator() % kCount]);
        // One probe toggles two others while the pass runs.
        std::vector<Probe*> live;
        for (Probe* p : probes)
            if (p->isActiveAndEnabled()) live.push_back(p);
        if (live.empty()) continue;
        Probe& actor = *live[generator() % live.size()];
        Probe& first = *probes[generator() % kCount];
        Probe& second = *probes[generator() % kCount];
        std::vector<bool> before;
        for (Probe* p : probes)
            before.push_back(p->isActiveAndEnabled());
        actor.during = [&] {
            toggle(first);
            toggle(second);
        };
        calls.clear();
        frames(1);
        // The frame pass: those before the actor as they were, the actor, those after it as
        // the actor left them. The late pass: all as the actor left them.
        const int actorAt = std::stoi(actor.id);
        std::vector<int> framePass, latePass;
        for (int i = 0; i < kCount; ++i) {
            const bool now = probes[size_t(i)]->isActiveAndEnabled();
            if (i < actorAt ? before[size_t(i)] : i == actorAt || now) framePass.push_back(i);
            if (now) latePass.push_back(i);
        }
        auto pass = [&](const char* hook) {
            std::vector<int> called;
            for (const std::string& call : calls)
                if (call.ends_with(hook)) called.push_back(std::stoi(call));
            return called;
        };
        ASSERT_EQ(pass(".frame"), framePass) << "round " << round;
        ASSERT_EQ(pass(".late"), latePass) << "round " << round;
    }
}

TEST_F(HookPass, TimeScaleZeroStopsOnlyThePhysicsStepHooks) {
    probe("P");
    frames(1);
    engine->time().setTimeScale(0);
    EXPECT_EQ(frameCalls(), (Calls{"P.frame", "P.late", "P.gui"}));
    engine->time().setTimeScale(1);
    EXPECT_EQ(frameCalls(), (Calls{"P.step", "P.frame", "P.late", "P.gui"}));
}
