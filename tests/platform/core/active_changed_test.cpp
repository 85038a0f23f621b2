// Device components join their world on onActiveChanged(true) and leave it on false; a world
// that saw a join twice, or a leave without a join, would hold a dangling entry. Each case runs on
// a fresh engine and ends by destroying it ("~"), so every case also checks the leave at teardown.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/template_library.h"

using namespace kestrel;

namespace {

// Runs a table of short scenarios and compares the exact order of hook calls with an expected
// list. Joiner and HookCalls append to this shared list from their hooks, and mark() adds the
// scenario's own milestones between them, so an entry's position shows whether a call came at once
// or was deferred. Settings reach a new Joiner through two globals, which joiner() fills just
// before adding it. The test clears the list before each case and destroys the engine before
// comparing, so teardown belongs to every expectation.
std::vector<std::string> calls;
void mark(const char* what) {
    calls.push_back(what);
}

// What the next Joiner is made with: an object that is awake and active joins inside
// addComponent, before a field set afterwards could take effect.
std::string nextId = "J";
// Consumed by the next Joiner constructed, like nextId.
bool nextHidesOnJoin = false;

class Joiner final : public Component {
public:
    // Taking the value also resets it, so a Joiner made later by a scene or template starts from
    // the defaults and not from an earlier case's settings.
    std::string id = std::exchange(nextId, "J");
    bool hideOnJoin = std::exchange(nextHidesOnJoin, false);
    static void describe(Describe<Joiner>& d) { d.field("id", &Joiner::id); }

protected:
    // The entry is written before the object is hidden. Hiding it calls this method again with
    // false from inside the join, so the list reads "+" and then "-".
    void onActiveChanged(bool live) override {
        calls.push_back(id + (live ? "+" : "-"));
        if (live && hideOnJoin) gameObject().setActive(false);
    }
};

// Hides and shows another object of its scene from its create hook, before that object's turn.
class Toggler final : public Behaviour {
public:
    // Must be set before the create hook runs, which is why the case that uses it works inside a
    // Construction.
    GameObject* target = nullptr;
    void onCreate() override {
        target->setActive(false);
        target->setActive(true);
    }
};

// Records the hooks around the joins, to show where they fall.
class HookCalls final : public Behaviour {
public:
    // The default name is what a HookCalls added from code reports, as in "B.create".
    std::string id = "B";
    void onCreate() override { calls.push_back(id + ".create"); }
    void onEnable() override { calls.push_back(id + ".enable"); }
    void onDisable() override { calls.push_back(id + ".disable"); }
    static void describe(Describe<HookCalls>& d) { d.field("id", &HookCalls::id); }
};

// The constructor of this static object runs before the tests and registers by name the classes
// that the JSON texts mention. Toggler is added only from code and needs no entry.
struct RegisterClasses {
    RegisterClasses() {
        ClassRegistry::instance().add<Joiner>("Joiner");
        ClassRegistry::instance().add<HookCalls>("HookCalls");
    }
} registerClasses;

// Adds a Joiner with the given settings. On a live object the join has already been recorded when
// this returns.
Joiner& joiner(GameObject& object, const char* id, bool hidesOnJoin = false) {
    nextId = id;
    nextHidesOnJoin = hidesOnJoin;
    return object.addComponent<Joiner>();
}

// A failed ASSERT leaves only this helper, not the scenario that called it; the scenario goes on
// and the failure is still reported.
void openScene(Engine& engine, const char* json) {
    ASSERT_TRUE(engine.openSceneText(json, "test-scene.json").ok());
}

struct Case {
    const char* name;
    std::function<void(Engine&)> run;
    std::vector<std::string> expected;
};

}  // namespace

TEST(ActiveChanged, JoinsAndLeavesExactlyOnceAtEachChangeOfTheLiveWorld) {
    const Case cases[] = {
        {"scene load joins when the scene is built; the next load leaves",
         [](Engine& e) {
             // "Off" is inactive and never shown, so neither a join nor a leave of it may appear
             // in the list.
             openScene(e, R"({"name": "a", "objects": [
                 {"name": "A", "components": [{"type": "Joiner", "fields": {"id": "A"}}]},
                 {"name": "Off", "active": false,
                  "components": [{"type": "Joiner", "fields": {"id": "Off"}}]}]})");
             mark("loaded");
             openScene(e, R"({"name": "b", "objects": []})");
         },
         {"A+", "loaded", "A-", "~"}},
        {"a scene's components all join before its first hook runs",
         [](Engine& e) {
             // A comes first in the scene, yet B+ is expected before A.create: the whole scene
             // joins before the first hook. Teardown mirrors this, with A.disable before B-.
             openScene(e, R"({"name": "a", "objects": [
                 {"name": "A", "components": [{"type": "HookCalls", "fields": {"id": "A"}}]},
                 {"name": "B", "components": [{"type": "Joiner", "fields": {"id": "B"}}]}]})");
         },
         {"B+", "A.create", "A.enable", "~", "A.disable", "B-"}},
        {"an object's components join before its behaviours' hooks and leave after them",
         [](Engine& e) {
             // The object is hidden first so that both components are in place before anything
             // fires. HookCalls is added before Joiner, so J+ coming first cannot be the result of
             // attachment order. Create runs on the first showing only; the second brings just J+
             // and B.enable.
             GameObject& object = e.createObject("O");
             object.setActive(false);
             object.addComponent<HookCalls>();
             joiner(object, "J");
             object.setActive(true);
             object.setActive(false);
             object.setActive(true);
             e.destroy(object);
             // The destroy asked for above applies during this frame, so the last B.disable and J-
             // fall before "~".
             e.runFrame();
         },
         {"J+", "B.create", "B.enable", "B.disable", "J-", "J+", "B.enable", "B.disable", "J-",
          "~"}},
        {"a construction holds the join until it finishes",
         [](Engine& e) {
             Engine::Construction construction(e);
             joiner(e.createObject("O"), "J");
             mark("built");
             // The join happens here, after "built", although the object and its component have
             // existed since before the mark.
             construction.finish();
         },
         {"built", "J+", "~", "J-"}},
        {"a cancelled construction never joins",
         [](Engine& e) {
             Engine::Construction construction(e);
             joiner(e.createObject("O"), "J");
             // Since the component never joined, it must not leave either, so the list holds
             // nothing but the teardown mark.
             construction.cancel();
         },
         {"~"}},
        {"attaching to an awake active object joins at once",
         [](Engine& e) {
             joiner(e.createObject("O"), "J");
             mark("attached");
         },
         {"J+", "attached", "~", "J-"}},
        {"attaching to a hidden object joins when it is shown",
         [](Engine& e) {
             GameObject& object = e.createObject("O");
             object.setActive(false);
             joiner(object, "J");
             mark("attached");
             object.setActive(true);
         },
         {"attached", "J+", "~", "J-"}},
        {"only real changes of the hierarchy count",
         [](Engine& e) {
             GameObject& parent = e.createObject("P");
             parent.setActive(false);
             GameObject& child = e.createObject("C", &parent.transform());
             joiner(child, "J");
             // The first call joins and the repeated one changes nothing. Hiding the child leaves;
             // hiding the parent then adds no second leave. Showing the child under its hidden
             // parent does nothing, and only the last line joins again.
             parent.setActive(true);
             parent.setActive(true);
             child.setActive(false);
             parent.setActive(false);
             child.setActive(true);  // the parent is still hidden
             parent.setActive(true);
         },
         {"J+", "J-", "J+", "~", "J-"}},
        {"re-parenting under a hidden object leaves, back to the root joins",
         [](Engine& e) {
             GameObject& hidden = e.createObject("H");
             hidden.setActive(false);
             GameObject& object = e.createObject("O");
             joiner(object, "J");
             // Nothing calls setActive on the object itself here: the hidden parent alone makes it
             // leave, and returning to the root makes it join.
             object.transform().setParent(&hidden.transform());
             object.transform().setParent(nullptr);
         },
         {"J+", "J-", "J+", "~", "J-"}},
        {"a template instance joins before instantiate returns, parents first",
         [](Engine& e) {
             ASSERT_TRUE(e.templates()
                             .add("Crate", R"({"name": "Crate",
                                 "components": [{"type": "Joiner", "fields": {"id": "crate"}}],
                                 "children": [{"name": "Lid",
                                 "components": [{"type": "Joiner", "fields": {"id": "lid"}}]}]})")
                             .ok());
             // Both joins are recorded before "returned", the parent's first. At teardown the
             // order is reversed, lid before crate.
             e.instantiate("Crate");
             mark("returned");
         },
         {"crate+", "lid+", "returned", "~", "lid-", "crate-"}},
        {"a template made under a hidden parent joins when the parent is shown",
         [](Engine& e) {
             ASSERT_TRUE(e.templates()
                             .add("Crate", R"({"name": "Crate",
                                 "components": [{"type": "Joiner", "fields": {"id": "crate"}}]})")
                             .ok());
             GameObject& shelf = e.createObject("Shelf");
             shelf.setActive(false);
             // The instance is active itself but sits under a hidden shelf, so no join is recorded
             // until the shelf is shown.
             e.instantiate("Crate", {}, {1, 0, 0, 0}, &shelf.transform());
             mark("made");
             shelf.setActive(true);
         },
         {"made", "crate+", "~", "crate-"}},
        {"destroying the component leaves when the destroy applies",
         [](Engine& e) {
             Joiner& j = joiner(e.createObject("O"), "J");
             // Only a request: "asked" is recorded before J-, which comes when the frame below
             // applies it.
             e.destroy(j);
             mark("asked");
             e.runFrame();
         },
         {"J+", "asked", "J-", "~"}},
        {"destroying an object leaves child before parent",
         [](Engine& e) {
             GameObject& parent = e.createObject("P");
             joiner(parent, "P");
             // The child joins after its parent and leaves before it, so it never outlasts the
             // parent in the world.
             joiner(e.createObject("C", &parent.transform()), "C");
             e.destroy(parent);
             mark("asked");
             e.runFrame();
         },
         {"P+", "C+", "asked", "C-", "P-", "~"}},
        {"hiding an object being destroyed leaves at once and it never joins again",
         [](Engine& e) {
             GameObject& object = e.createObject("O");
             joiner(object, "J");
             e.destroy(object);
             // The object still counts as live after the destroy request, so hiding it records J-
             // at once, without waiting for the frame.
             object.setActive(false);
             mark("hidden");
             // Neither showing the object again nor attaching a new component may bring a join, so
             // "late+" must not appear, and the frame has nothing left to leave.
             object.setActive(true);
             joiner(object, "late");
             e.runFrame();
         },
         {"J+", "J-", "hidden", "~"}},
        {"a hidden object that is destroyed does not leave twice",
         [](Engine& e) {
             GameObject& object = e.createObject("O");
             joiner(object, "J");
             object.setActive(false);
             // The object left when it was hidden, so applying the destroy adds no second J-.
             e.destroy(object);
             e.runFrame();
         },
         {"J+", "J-", "~"}},
        {"an object an earlier create hook hides and shows leaves and joins once each",
         [](Engine& e) {
             // Holds the create hooks back until the target is set; otherwise Toggler's hook would
             // run inside addComponent with a null target. A is created first, so its hook runs
             // before B's turn. B joins with the rest of the scene, then leaves and joins once as
             // it is toggled.
             Engine::Construction construction(e);
             Toggler& toggler = e.createObject("A").addComponent<Toggler>();
             GameObject& b = e.createObject("B");
             joiner(b, "B");
             toggler.target = &b;
             construction.finish();
         },
         {"B+", "B-", "B+", "~", "B-"}},
        {"a join that hides its object leaves at once",
         [](Engine& e) {
             GameObject& object = e.createObject("O");
             joiner(object, "J", true);
             mark("attached");
             // The Joiner keeps its hideOnJoin setting, so showing the object joins and hides it a
             // second time, giving another J+ and J- pair.
             object.setActive(true);
         },
         {"J+", "J-", "attached", "J+", "J-", "~"}},
        {"kept-across-loads objects stay joined through a load and leave at teardown",
         [](Engine& e) {
             openScene(e, R"({"name": "a", "objects": [{"name": "Stays",
                 "components": [{"type": "Joiner", "fields": {"id": "S"}}]}]})");
             // Has to come before the second load, which would otherwise remove the object and
             // record S- ahead of "loaded".
             e.keepAcrossLoads(*e.find("Stays"));
             openScene(e, R"({"name": "b", "objects": []})");
             mark("loaded");
         },
         {"S+", "loaded", "~", "S-"}},
    };
    for (const Case& c : cases) {
        // The list is shared by the whole table, so entries of the previous case must go before a
        // new engine starts.
        calls.clear();
        EngineOptions quiet;
        quiet.echoLog = false;
        auto engine = std::make_unique<Engine>(quiet);
        c.run(*engine);
        // Marked before the engine is destroyed, so leaves caused by teardown appear after "~" and
        // those caused by the scenario before it.
        mark("~");
        // Destroyed before the comparison; otherwise the leaves at teardown would be missing from
        // the list.
        engine.reset();
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}
