// Batched teardown: a scene unload or a pass's destroys run each root's hooks in turn, as if
// destroyed alone, and free the lot in one pass afterwards. These cases pin what a later root's
// hooks see of an earlier one, and that sequences and schedules die with their owners only.

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

std::vector<std::string> seen;

// Records its hooks and, on destroy, what it can still see of another object.
class Watcher : public Behaviour {
public:
    std::string id;
    Ref<GameObject> other;
    std::string otherName;
    long ticks = 0, resumes = 0;
    void onDisable() override { seen.push_back(id + ".disable"); }
    void onDestroy() override {
        std::string ref = other.get() ? "ref" : "noref";
        std::string found = engine().find(otherName) ? "found" : "notfound";
        seen.push_back(id + ".destroy:" + ref + "," + found);
    }
    void Tick() { ++ticks; }
    Sequence everyFrame() {
        for (;;) {
            co_await nextFrame();
            ++resumes;
        }
    }
    void keepBusy() {
        startSequence(everyFrame());
        scheduleRepeating("Tick", 0, 0.01f);
    }
    static void describe(Describe<Watcher>& d) { d.op("Tick", &Watcher::Tick); }
};

class Teardown : public EngineTest {
protected:
    Teardown() { seen.clear(); }
    Watcher& watcher(GameObject& object, std::string id) {
        auto& w = object.addComponent<Watcher>();
        w.id = std::move(id);
        w.keepBusy();
        return w;
    }
    void watch(Watcher& w, GameObject& other) {
        w.other = Ref<GameObject>(other);
        w.otherName = other.name();
    }
};

using Seen = std::vector<std::string>;

}  // namespace

TEST_F(Teardown, UnloadGoesRootByRootAndAnEarlierRootIsGoneForTheLaterOnes) {
    GameObject& a = engine->createObject("A");
    GameObject& child = engine->createObject("A1", &a.transform());
    GameObject& b = engine->createObject("B");
    GameObject& kept = engine->createObject("Kept");
    watch(watcher(a, "A"), b);
    watcher(child, "A1");
    watch(watcher(b, "B"), a);
    Watcher& survivor = watcher(kept, "K");
    engine->keepAcrossLoads(kept);
    frames(2);

    openScene(R"({"name": "next", "objects": []})");
    EXPECT_EQ(seen, (Seen{"A1.disable", "A.disable", "A.destroy:ref,found",
                          "A1.destroy:noref,notfound", "B.disable", "B.destroy:noref,notfound"}));
    EXPECT_EQ(engine->objectCount(), 1u);
    EXPECT_EQ(engine->sequences().runningCount(), 1u) << "only the kept root's sequence is left";
    EXPECT_EQ(engine->scheduler().pendingCount(), 1u);

    const long resumes = survivor.resumes, ticks = survivor.ticks;
    frames(3);
    EXPECT_EQ(survivor.resumes, resumes + 3);
    EXPECT_EQ(survivor.ticks, ticks + 3);
}

TEST_F(Teardown, OnePassOfDestroysKeepsTheOtherRootsInOrderWithTheirSequences) {
    std::vector<GameObject*> roots;
    std::vector<Watcher*> watchers;
    for (const char* name : {"R0", "R1", "R2", "R3", "R4"}) {
        roots.push_back(&engine->createObject(name));
        watchers.push_back(&watcher(*roots.back(), name));
    }
    frames(1);
    engine->destroy(*roots[3]);
    engine->destroy(*roots[0]);
    engine->destroy(*watchers[2]);  // a behaviour only: its object stays
    engine->destroy(*roots[3]);     // twice is once
    frames(1);
    EXPECT_EQ(seen, (Seen{"R3.disable", "R3.destroy:noref,notfound", "R0.disable",
                          "R0.destroy:noref,notfound", "R2.disable", "R2.destroy:noref,notfound"}));
    std::vector<std::string> names;
    for (GameObject* root : engine->activeScene()->roots())
        names.push_back(root->name());
    EXPECT_EQ(names, (std::vector<std::string>{"R1", "R2", "R4"}));
    EXPECT_EQ(engine->sequences().runningCount(), 2u);
    EXPECT_EQ(engine->scheduler().pendingCount(), 2u);
    const long resumes = watchers[4]->resumes;
    frames(2);
    EXPECT_EQ(watchers[4]->resumes, resumes + 2);
    EXPECT_EQ(watchers[1]->ticks, watchers[4]->ticks);
}
