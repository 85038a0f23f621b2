// Finding components by type through the engine's index: subclasses, creation order, inactive
// objects, destroys and objects made while the game runs.

#include <string>
#include <vector>

#include "platform/core/template_library.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

class Weapon : public Behaviour {
public:
    int id = 0;
    static void describe(Describe<Weapon>& d) { d.field("id", &Weapon::id); }
};
class Rifle : public Weapon {
public:
    // Inheriting Weapon's description lets template text set "id" on a Rifle, as the "Spare" child
    // does further down.
    static void describe(Describe<Rifle>& d) { d.inherit<Weapon>(); }
};
class Sniper final : public Rifle {};
// Not a behaviour: plain components are indexed too.
class Crate : public Component {};
// An interface that is no component: the game's folders find each other's implementations so.
class Loud {
public:
    // Having virtual functions makes Loud polymorphic, which the dynamic_cast from Loud* to
    // LoudRifle* in the interface test requires.
    virtual ~Loud() = default;
    virtual int volume() const = 0;
};
class Siren : public Behaviour, public Loud {
public:
    int id = 0;
    // Ten times the id, so a volume read through the interface still tells which component it came
    // from: 30 is id 3.
    int volume() const override { return id * 10; }
};
class LoudRifle : public Rifle, public Loud {
public:
    int volume() const override { return id * 10; }
};

class FindByType : public EngineTest {
protected:
    // Puts each component on an object of its own and sets the id after addComponent returns. The
    // engine owns the component, so the reference is good only until a destroy of it takes effect.
    template <class T>
    T& add(const std::string& name, int id, Transform* parent = nullptr) {
        T& made = engine->createObject(name, parent).addComponent<T>();
        made.id = id;
        return made;
    }
};

// Reduces a result to its ids, so one comparison checks both which components were found and in
// what order.
template <class T>
std::vector<int> ids(const std::vector<T*>& found) {
    std::vector<int> out;
    for (T* each : found)
        out.push_back(each->id);
    return out;
}

using Ids = std::vector<int>;

}  // namespace

TEST_F(FindByType, SubclassesCountInCreationOrder) {
    add<Rifle>("A", 1);
    add<Weapon>("B", 2);
    add<Sniper>("C", 3);
    engine->createObject("D").addComponent<Crate>();
    add<Weapon>("E", 4);
    // Rifle 1, Weapon 2, Sniper 3 and Weapon 4 come back interleaved as they were made, not
    // grouped by class.
    EXPECT_EQ(ids(engine->findObjectsOfType<Weapon>()), (Ids{1, 2, 3, 4}));
    EXPECT_EQ(ids(engine->findObjectsOfType<Rifle>()), (Ids{1, 3}));
    EXPECT_EQ(ids(engine->findObjectsOfType<Sniper>()), (Ids{3}));
    EXPECT_EQ(engine->findObjectOfType<Weapon>()->id, 1);
    EXPECT_EQ(engine->findObjectOfType<Sniper>()->id, 3);
    EXPECT_NE(engine->findObjectOfType<Crate>(), nullptr);
    // The four weapons are behaviours; Crate derives straight from Component, so it appears only
    // in the count of 5 below.
    EXPECT_EQ(engine->findObjectsOfType<Behaviour>().size(), 4u);
    EXPECT_EQ(engine->findObjectsOfType<Component>().size(), 5u) << "nodes are not listed";
}

// An interface is found as its classes are: in creation order, across unrelated classes, with
// the same filters, and the pointer is the interface's own part of the component.
TEST_F(FindByType, AnInterfaceFindsEveryClassThatImplementsIt) {
    EXPECT_EQ(engine->findObjectOfType<Loud>(), nullptr);  // the list made while it is empty
    add<Weapon>("Quiet", 1);
    Siren& hidden = add<Siren>("HiddenSiren", 2);
    // Its volume would be 20, so its absence from the volumes below shows that the active filter
    // applies to interfaces too. Asking with true brings the count to 3.
    hidden.gameObject().setActive(false);
    add<LoudRifle>("LoudRifle", 3);
    add<Siren>("Siren", 4);
    std::vector<int> volumes;
    for (Loud* loud : engine->findObjectsOfType<Loud>())
        volumes.push_back(loud->volume());
    EXPECT_EQ(volumes, (Ids{30, 40}));
    EXPECT_EQ(engine->findObjectsOfType<Loud>(true).size(), 3u);
    ASSERT_NE(engine->findObjectOfType<Loud>(), nullptr);
    EXPECT_EQ(engine->findObjectOfType<Loud>()->volume(), 30);
    // Loud is the second base of LoudRifle, so its part need not share the component's address.
    // The cast leads back to the whole object before the pointers are compared.
    EXPECT_EQ(dynamic_cast<LoudRifle*>(engine->findObjectOfType<Loud>()),
              engine->findObjectOfType<LoudRifle>());
    // Quiet (1) and LoudRifle (3) are weapons; the sirens share only the interface and must not
    // leak into this list.
    EXPECT_EQ(ids(engine->findObjectsOfType<Weapon>()), (Ids{1, 3})) << "the class lists hold";
}

TEST_F(FindByType, ComponentsAddedAfterTheFirstFindJoinTheirLists) {
    EXPECT_EQ(engine->findObjectOfType<Rifle>(), nullptr);  // makes the list while it is empty
    EXPECT_TRUE(engine->findObjectsOfType<Weapon>().empty());
    GameObject& holder = engine->createObject("Holder");
    holder.addComponent<Weapon>().id = 1;
    holder.addComponent<Sniper>().id = 2;  // a second one on the same object
    add<Rifle>("Later", 3);
    EXPECT_EQ(ids(engine->findObjectsOfType<Weapon>()), (Ids{1, 2, 3}));
    EXPECT_EQ(ids(engine->findObjectsOfType<Rifle>()), (Ids{2, 3}));
    // The Sniper with id 2 was made before the plain Rifle with id 3, and a subclass made earlier
    // wins over an exact match.
    EXPECT_EQ(engine->findObjectOfType<Rifle>()->id, 2);
}

TEST_F(FindByType, InactiveObjectsOnlyWhenAskedFor) {
    add<Weapon>("Shown", 1);
    Weapon& hidden = add<Weapon>("Hidden", 2);
    hidden.gameObject().setActive(false);
    GameObject& parent = engine->createObject("Parent");
    add<Rifle>("UnderHiddenParent", 3, &parent.transform());
    // Switched off after the child was added, and never on the child itself: an object counts as
    // inactive when its parent is.
    parent.setActive(false);
    Weapon& disabled = add<Weapon>("Disabled", 4);
    disabled.setEnabled(false);  // a disabled behaviour on an active object is still there

    EXPECT_EQ(ids(engine->findObjectsOfType<Weapon>()), (Ids{1, 4}));
    EXPECT_EQ(ids(engine->findObjectsOfType<Weapon>(true)), (Ids{1, 2, 3, 4}));
    // The only Rifle sits under the inactive parent, so the default search finds none, while the
    // one with true gives id 3.
    EXPECT_EQ(engine->findObjectOfType<Rifle>(), nullptr);
    EXPECT_EQ(engine->findObjectOfType<Rifle>(true)->id, 3);
    parent.setActive(true);
    EXPECT_EQ(engine->findObjectOfType<Rifle>()->id, 3) << "shown again, found again";
}

TEST_F(FindByType, DestroyedComponentsGoAtTheEndOfThePass) {
    Weapon& first = add<Weapon>("First", 1);
    Rifle& second = add<Rifle>("Second", 2);
    GameObject& parent = engine->createObject("Parent");
    add<Weapon>("Child", 3, &parent.transform());
    add<Weapon>("Last", 4);
    ASSERT_EQ(engine->findObjectsOfType<Weapon>().size(), 4u);

    // Destroys just the component, whereas the next line destroys an object and takes its child's
    // Weapon 3 with it. Both wait for the frame to run, after which 2 and 4 remain.
    engine->destroy(first);
    engine->destroy(parent);
    EXPECT_EQ(engine->findObjectOfType<Weapon>(), &first) << "still there until the pass ends";
    engine->runFrame();
    EXPECT_EQ(ids(engine->findObjectsOfType<Weapon>()), (Ids{2, 4}));
    EXPECT_EQ(engine->findObjectOfType<Weapon>(), &second);
    engine->destroy(second.gameObject());
    engine->runFrame();
    EXPECT_EQ(engine->findObjectOfType<Rifle>(), nullptr);
    EXPECT_EQ(ids(engine->findObjectsOfType<Weapon>()), (Ids{4}));
}

// Removals leave holes that are squeezed out from time to time: the lists must read the same
// whichever lists existed when the destroys happened.
TEST_F(FindByType, ManyDestroysKeepEveryListInOrder) {
    EXPECT_TRUE(engine->findObjectsOfType<Rifle>().empty());  // a list that lives through it all
    std::vector<Weapon*> made;
    // Ids divisible by 3 become Rifles, so the 60 components hold 20 Rifles scattered among 40
    // plain Weapons.
    for (int i = 0; i < 60; ++i)
        made.push_back(i % 3 == 0 ? &add<Rifle>("R", i) : &add<Weapon>("W", i));
    Ids keptWeapons, keptRifles;
    for (int i = 0; i < 60; ++i) {
        // Removes the multiples of 4 and everything above 40, which mixes scattered holes with a
        // long run at the end. Of 60 components 30 stay, 10 of them Rifles; 12, for example, is a
        // Rifle that goes, and 15 is one that stays.
        if (i % 4 == 0 || i > 40) {
            engine->destroy(made[size_t(i)]->gameObject());
        } else {
            keptWeapons.push_back(i);
            if (i % 3 == 0) keptRifles.push_back(i);
        }
    }
    engine->runFrame();
    EXPECT_EQ(ids(engine->findObjectsOfType<Weapon>()), keptWeapons) << "made after the destroys";
    EXPECT_EQ(ids(engine->findObjectsOfType<Rifle>()), keptRifles) << "made before the destroys";
    // Added after the removals, so it must land behind the survivors even if the list has been
    // squeezed together.
    add<Rifle>("New", 99);
    keptRifles.push_back(99);
    EXPECT_EQ(ids(engine->findObjectsOfType<Rifle>()), keptRifles);
}

TEST_F(FindByType, ObjectsBeingBuiltAreNotFoundUntilTheyWake) {
    // The template text names its component types by these strings, so both are registered before
    // the template is added.
    ClassRegistry::instance().add<Weapon>("FindWeapon");
    ClassRegistry::instance().add<Rifle>("FindRifle");
    ASSERT_TRUE(engine->templates()
                    .add("Armed", R"({"components": [{"type": "FindWeapon", "fields": {"id": 1}}],
                    "children": [{"name": "Spare", "components": [
                        {"type": "FindRifle", "fields": {"id": 2}}]}]})")
                    .ok());
    {
        // While this scope is open, new objects stay out of the searches even with inactive ones
        // included, so null here means "not awake yet" rather than "inactive".
        Engine::Construction construction(*engine);
        add<Weapon>("Building", 7);
        EXPECT_EQ(engine->findObjectOfType<Weapon>(true), nullptr);
        construction.cancel();  // gone without ever being found
    }
    EXPECT_EQ(engine->findObjectOfType<Weapon>(true), nullptr);
    ASSERT_NE(engine->instantiate("Armed"), nullptr);
    // The template's root holds id 1 and its child id 2, and the root's component comes first.
    EXPECT_EQ(ids(engine->findObjectsOfType<Weapon>()), (Ids{1, 2}));
    EXPECT_EQ(engine->findObjectOfType<Rifle>()->id, 2);
}

TEST_F(FindByType, ASceneLoadReplacesAllButWhatIsKeptAcrossLoads) {
    ClassRegistry::instance().add<Weapon>("FindWeapon");
    Weapon& kept = add<Weapon>("Kept", 1);
    // Marked before the load, as the load drops whatever is not kept: 2 goes, while 1 stays ahead
    // of the newly loaded 3.
    engine->keepAcrossLoads(kept.gameObject());
    add<Weapon>("Dropped", 2);
    openScene(R"({"objects": [{"name": "Loaded", "components": [
        {"type": "FindWeapon", "fields": {"id": 3}}]}]})");
    EXPECT_EQ(ids(engine->findObjectsOfType<Weapon>()), (Ids{1, 3}));
}
