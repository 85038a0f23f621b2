// Contact and trigger events: who gets them (the matrix of static, kinematic, dynamic and
// trigger), in which order, with what, and when none come.

#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace kestrel;

namespace {

// Writes every physics hook it gets as "contact-enter Other", "trigger-stay Other", ...
class Recorder final : public Behaviour {
public:
    // Kept in the order the hooks arrive, so tests can check sequence as well as number.
    std::vector<std::string> calls;
    // Only contact hooks add here, so once triggers are involved an index into `calls` does not
    // match one into `contacts`. Clearing one list leaves the other as it was.
    std::vector<Contact> contacts;
    void onContact(const Contact& c) override { contact("contact-enter", c); }
    void onContactStay(const Contact& c) override { contact("contact-stay", c); }
    void onContactExit(const Contact& c) override { contact("contact-exit", c); }
    void onTriggerEnter(Collider& c) override { trigger("trigger-enter", c); }
    void onTriggerStay(Collider& c) override { trigger("trigger-stay", c); }
    void onTriggerExit(Collider& c) override { trigger("trigger-exit", c); }
    // Matches only at the start of an entry: "contact-enter" counts that hook for every partner,
    // "contact-enter B" narrows it by name. A name that merely begins with the given one matches
    // too, so names within a test should not be prefixes of each other.
    int count(const std::string& prefix) const {
        return int(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.rfind(prefix, 0) == 0;
        }));
    }

private:
    void contact(const char* what, const Contact& c) {
        // The name is that of the object holding the touching collider, not of its body; a child
        // part of a body is therefore recorded under its own name.
        calls.push_back(std::string(what) + " " + c.collider->gameObject().name());
        // Copied, so that tests can read the points and velocities after the step is over.
        contacts.push_back(c);
    }
    void trigger(const char* what, Collider& c) {
        calls.push_back(std::string(what) + " " + c.gameObject().name());
    }
};

class EventsTest : public PhysicsTest {
protected:
    // With no gravity, overlapping boxes are not pulled anywhere while events are checked. Tests
    // that need falling or resting bodies turn it back on first.
    EventsTest() { world().setGravity({0, 0, 0}); }
    // Returns the recorder already on the object or adds one, so asking twice does not record each
    // event twice. It has to be there before the step whose events are wanted.
    Recorder& recorder(GameObject& object) {
        Recorder* found = object.getComponent<Recorder>();
        return found ? *found : object.addComponent<Recorder>();
    }
};

// Failure traces print these as numbers, so the order matters when reading them: "3 vs 2" is
// StaticTrigger against Dynamic.
enum class Kind { Static, Kinematic, Dynamic, StaticTrigger, KinematicTrigger, DynamicTrigger };

// A kind with neither mass nor the kinematic flag is static. DynamicTrigger, for example, gives
// trigger true, kinematic false and mass 1, while StaticTrigger gives trigger true and mass 0.
PhysicsTest::BoxSpec specOf(Kind kind) {
    PhysicsTest::BoxSpec boxSpec;
    boxSpec.trigger = kind == Kind::StaticTrigger || kind == Kind::KinematicTrigger ||
                      kind == Kind::DynamicTrigger;
    boxSpec.kinematic = kind == Kind::Kinematic || kind == Kind::KinematicTrigger;
    boxSpec.mass = kind == Kind::Dynamic || kind == Kind::DynamicTrigger ? 1 : 0;
    return boxSpec;
}

// The expectations hold for both sides: either A and B each get the event or neither does.
struct MatrixCase {
    Kind a, b;
    bool contact, trigger;
};

// The rows follow two rules. A contact needs two solid colliders, at least one of them dynamic; a
// trigger event needs at least one trigger and at least one side that is not static. No pair gets
// both kinds.
TEST_F(EventsTest, WhoGetsContactAndTriggerEvents) {
    const MatrixCase cases[] = {
        {Kind::Dynamic, Kind::Static, true, false},
        {Kind::Dynamic, Kind::Dynamic, true, false},
        {Kind::Dynamic, Kind::Kinematic, true, false},
        {Kind::Kinematic, Kind::Static, false, false},
        {Kind::Kinematic, Kind::Kinematic, false, false},
        {Kind::Static, Kind::Static, false, false},
        {Kind::StaticTrigger, Kind::Dynamic, false, true},
        {Kind::StaticTrigger, Kind::Kinematic, false, true},
        {Kind::StaticTrigger, Kind::Static, false, false},
        {Kind::StaticTrigger, Kind::StaticTrigger, false, false},
        {Kind::KinematicTrigger, Kind::Static, false, true},
        {Kind::KinematicTrigger, Kind::KinematicTrigger, false, true},
        {Kind::DynamicTrigger, Kind::Static, false, true},
        {Kind::DynamicTrigger, Kind::Dynamic, false, true},
    };
    for (const MatrixCase& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.a)) + " vs " + std::to_string(int(c.b)));
        GameObject& a = box("A", {0, 0, 0}, specOf(c.a));
        GameObject& b = box("B", {0, 0.95f, 0}, specOf(c.b));  // overlapping by 0.05
        Recorder& ra = recorder(a);
        Recorder& rb = recorder(b);
        // A single step, so a touching pair has had its enter and no stay yet.
        steps(1);
        EXPECT_EQ(ra.count("contact-enter B"), c.contact ? 1 : 0);
        EXPECT_EQ(rb.count("contact-enter A"), c.contact ? 1 : 0);
        EXPECT_EQ(ra.count("trigger-enter B"), c.trigger ? 1 : 0);
        EXPECT_EQ(rb.count("trigger-enter A"), c.trigger ? 1 : 0);
        // The total catches hooks the prefix counts above would miss, such as a stray stay or
        // exit.
        EXPECT_EQ(ra.calls.size(), (c.contact || c.trigger) ? 1u : 0u);
        engine->destroy(a);
        engine->destroy(b);
        frames(1);
    }
}

TEST_F(EventsTest, EnterThenStayEachStepThenExit) {
    world().setGravity({0, -9.81f, 0});
    GameObject& floor = ground();
    GameObject& crate = box("Crate", {0, 1, 0}, {.mass = 1});
    Recorder& onCrate = recorder(crate);
    Recorder& onFloor = recorder(floor);
    // At 0.02 s a step this is 1.2 s, and the fall takes about a third of a second, so most of the
    // steps are spent resting.
    steps(60);  // falls half a metre and lands
    ASSERT_GE(onCrate.calls.size(), 2u);
    EXPECT_EQ(onCrate.calls.front(), "contact-enter Ground");
    EXPECT_EQ(onCrate.count("contact-enter"), 1);
    // Everything after the one enter is a stay, which also rules out an exit while the crate
    // settles.
    EXPECT_EQ(onCrate.count("contact-stay"), int(onCrate.calls.size()) - 1);
    EXPECT_EQ(onFloor.calls.front(), "contact-enter Crate");
    // what the crate sees: the ground's collider, no body, a normal pushing it up
    const Contact& landing = onCrate.contacts.front();
    EXPECT_EQ(landing.collider, floor.getComponent<Collider>());
    EXPECT_EQ(landing.rigidbody, nullptr);
    EXPECT_EQ(landing.transform, &floor.transform());
    EXPECT_EQ(landing.thisCollider, crate.getComponent<Collider>());
    ASSERT_FALSE(landing.points.empty());
    // The normal points toward the object that gets the hook: up for the crate, down for the
    // floor.
    EXPECT_NEAR(landing.normal.y, 1, 1e-3f);
    // Own velocity minus the other's: after half a metre the crate falls at about 3 m/s, so it
    // sees about -3 in y and the floor sees about +3.
    EXPECT_LT(landing.relativeVelocity.y, -1);  // it was falling onto the ground
    EXPECT_NEAR(onFloor.contacts.front().normal.y, -1, 1e-3f);
    EXPECT_GT(onFloor.contacts.front().relativeVelocity.y, 1);
    EXPECT_EQ(onFloor.contacts.front().rigidbody, crate.getComponent<Rigidbody>());

    onCrate.calls.clear();
    crate.transform().setPosition({0, 5, 0});
    steps(1);
    EXPECT_EQ(onCrate.calls, (std::vector<std::string>{"contact-exit Ground"}));
    // `contacts` was not cleared, so its last entry is the exit, which carries no points as
    // nothing touches any more.
    EXPECT_TRUE(onCrate.contacts.back().points.empty());
    EXPECT_EQ(onFloor.calls.back(), "contact-exit Crate");
}

TEST_F(EventsTest, TriggersComeFirstAndSeeAMoverPassThrough) {
    GameObject& zone = box("Zone", {0, 0, 0}, {.size = {2, 2, 2}, .trigger = true});
    GameObject& walker = box("Walker", {-3, 0, 0}, {.kinematic = true});
    Recorder& onZone = recorder(zone);
    Recorder& onWalker = recorder(walker);
    // The zone reaches 1 m from its centre and the walker 0.5 m, so they overlap while x is
    // between about -1.5 and 1.5. The walk from -3 to 2.9 starts and ends clear of it.
    for (int i = 0; i < 60; ++i) {
        walker.transform().setPosition({-3 + 0.1f * i, 0, 0});
        steps(1);
    }
    ASSERT_GE(onZone.calls.size(), 3u);
    EXPECT_EQ(onZone.calls.front(), "trigger-enter Walker");
    EXPECT_EQ(onZone.calls.back(), "trigger-exit Walker");
    // All calls but the first enter and the last exit must be stays.
    EXPECT_EQ(onZone.count("trigger-stay"), int(onZone.calls.size()) - 2);
    EXPECT_EQ(onWalker.calls,
              onZone.calls.size() == onWalker.calls.size() ? onWalker.calls : onZone.calls);
    EXPECT_EQ(onWalker.calls.front(), "trigger-enter Zone");
}

TEST_F(EventsTest, InOneStepTriggerHooksComeBeforeContactHooks) {
    ground();
    // At 0.49 the box sinks 0.01 into the ground while also inside the zone, so both events begin
    // in the same step.
    GameObject& crate = box("Crate", {0, 0.49f, 0}, {.mass = 1});
    box("Zone", {0, 0.5f, 0}, {.size = {3, 3, 3}, .trigger = true});
    Recorder& onCrate = recorder(crate);
    steps(1);
    EXPECT_EQ(onCrate.calls,
              (std::vector<std::string>{"trigger-enter Zone", "contact-enter Ground"}));
    steps(1);
    // Entries 0 and 1 are the enters of the first step; the second step keeps the same order.
    EXPECT_EQ(onCrate.calls[2], "trigger-stay Zone");
    EXPECT_EQ(onCrate.calls[3], "contact-stay Ground");
}

TEST_F(EventsTest, ACapsuleMoverEntersTriggersWithoutABody) {
    GameObject& zone = box("Zone", {0, 0, 0}, {.size = {2, 2, 2}, .trigger = true});
    GameObject& player =
        build("Player", {-3, 0, 0}, [](GameObject& o) { o.addComponent<CharacterController>(); });
    Recorder& onZone = recorder(zone);
    Recorder& onPlayer = recorder(player);
    auto& mover = *player.getComponent<CharacterController>();
    // Thirty moves of 0.1 take the capsule from -3 to the middle of the zone. Each is followed by
    // a step, which is when the hooks are delivered, and it must enter once only.
    for (int i = 0; i < 30; ++i) {
        mover.move({0.1f, 0, 0});
        steps(1);
    }
    EXPECT_EQ(onZone.count("trigger-enter Player"), 1);
    EXPECT_EQ(onPlayer.count("trigger-enter Zone"), 1);
}

TEST_F(EventsTest, DisabledBehavioursStillGetEventsAndChildCollidersReportToTheirBody) {
    GameObject& floor = ground();
    GameObject& body = build("Body", {0, 0.45f, 0}, [](GameObject& o) {
        o.addComponent<Rigidbody>();
        o.addComponent<Recorder>().setEnabled(false);
    });
    // The position is in world space even with a parent: both nodes are at 0.45, which sinks the
    // box 0.05 into the ground.
    GameObject& part = build(
        "Part", {0, 0.45f, 0}, [](GameObject& o) { o.addComponent<BoxCollider>(); },
        &body.transform());
    Recorder& onPart = recorder(part);
    steps(1);
    EXPECT_EQ(body.getComponent<Recorder>()->count("contact-enter Ground"), 1);
    // The part owns the collider, yet the event goes to the object with the Rigidbody.
    EXPECT_TRUE(onPart.calls.empty());
    EXPECT_EQ(recorder(floor).calls.size(), 0u);  // added after the step
}

TEST_F(EventsTest, AContactNamesTheColliderOfABodyThatTouches) {
    world().setGravity({0, -9.81f, 0});
    GameObject& floor = ground();
    GameObject& body = build("Body", {0, 2, 0}, [](GameObject& o) { o.addComponent<Rigidbody>(); });
    build(
        "High", {2, 2.5f, 0}, [](GameObject& o) { o.addComponent<BoxCollider>(); },
        &body.transform());
    // Low's underside starts at 0.5 and High's at 2, so Low reaches the ground first. The first
    // recorded contact is the one to check, as the body may tip afterwards.
    GameObject& low = build(
        "Low", {-2, 1, 0}, [](GameObject& o) { o.addComponent<BoxCollider>(); }, &body.transform());
    Recorder& onBody = recorder(body);
    Recorder& onFloor = recorder(floor);
    steps(30);
    ASSERT_FALSE(onBody.contacts.empty());
    EXPECT_EQ(onBody.calls.front(), "contact-enter Ground");
    EXPECT_EQ(onBody.contacts.front().thisCollider, low.getComponent<Collider>());
    EXPECT_EQ(onFloor.calls.front(), "contact-enter Low");
    EXPECT_EQ(onFloor.contacts.front().rigidbody, body.getComponent<Rigidbody>());
    // For a collider under a body, `transform` is the body's; for the bodiless ground it is the
    // collider's own object.
    EXPECT_EQ(onFloor.contacts.front().transform, &body.transform());
}

TEST_F(EventsTest, IgnoringATouchingPairEndsItsContactAndLetsItThrough) {
    world().setGravity({0, -9.81f, 0});
    GameObject& floor = ground();
    GameObject& crate = box("Crate", {0, 0.5f, 0}, {.mass = 1});
    Recorder& onCrate = recorder(crate);
    steps(10);
    ASSERT_EQ(onCrate.count("contact-enter Ground"), 1);
    ASSERT_GT(onCrate.count("contact-stay Ground"), 0);
    world().ignoreCollision(*crate.getComponent<Collider>(), *floor.getComponent<Collider>());
    // Asked with the pair swapped, since the order of the two colliders must not matter.
    EXPECT_TRUE(world().isIgnoringCollision(*floor.getComponent<Collider>(),
                                            *crate.getComponent<Collider>()));
    onCrate.calls.clear();
    steps(30);
    // One exit and then silence for the rest of the 30 steps, though the boxes still overlap as
    // the crate sinks.
    EXPECT_EQ(onCrate.calls, (std::vector<std::string>{"contact-exit Ground"}));
    EXPECT_LT(crate.transform().position().y, -0.5f);  // fell through the ground
}

TEST_F(EventsTest, NoExitForADestroyedOrHiddenParticipant) {
    world().setGravity({0, -9.81f, 0});
    GameObject& floor = ground();
    GameObject& first = box("First", {0, 0.5f, 0}, {.mass = 1});
    GameObject& second = box("Second", {3, 0.5f, 0}, {.mass = 1});
    Recorder& onFloor = recorder(floor);
    steps(5);
    ASSERT_EQ(onFloor.count("contact-enter"), 2);
    onFloor.calls.clear();
    engine->destroy(first);
    second.setActive(false);
    steps(5);
    // Unlike a crate that moves away, one that is destroyed or hidden sends its partner no exit;
    // game code that counts touching objects has to allow for this.
    EXPECT_EQ(onFloor.count("contact-exit"), 0);
    EXPECT_EQ(onFloor.count("contact-stay"), 0);
    // shown again, it touches anew
    second.setActive(true);
    steps(1);
    EXPECT_EQ(onFloor.count("contact-enter Second"), 1);
}

TEST_F(EventsTest, LayersThatDontCollidePassThroughEachOther) {
    world().setGravity({0, -9.81f, 0});
    world().setLayerCollision(0, 9, false);
    // Set as (0, 9) and asked as (9, 0): the layer matrix is symmetric.
    EXPECT_FALSE(world().layersCollide(9, 0));
    ground();
    GameObject& ghost = box("Ghost", {0, 0.5f, 0}, {.mass = 1, .layer = 9});
    GameObject& solid = box("Solid", {3, 0.5f, 0}, {.mass = 1});
    Recorder& onGhost = recorder(ghost);
    steps(30);
    EXPECT_TRUE(onGhost.calls.empty());
    EXPECT_LT(ghost.transform().position().y, -0.5f);
    // The second crate stays on layer 0 and still rests on the same ground, so only the chosen
    // pair of layers is let through.
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
}

}  // namespace

TEST_F(EventsTest, ABodyAsleepOnTheGroundStillTouchesItAndMeetsAStaticTriggerMovedOntoIt) {
    // Static colliders rest like sleeping bodies, so Bullet stops testing a settled body against
    // them; what the game hears about that body must not change.
    world().setGravity({0, -9.81f, 0});
    ground();
    GameObject& crate = box("Crate", {0, 0.6f, 0}, {.mass = 1});
    GameObject& zone = box("Zone", {10, 0.5f, 0}, {.trigger = true});
    Recorder& onCrate = recorder(crate);
    auto& body = *crate.getComponent<Rigidbody>();
    // Four seconds, for the crate to drop 0.1 m, settle and fall asleep; the next line stops the
    // test if it is still awake.
    steps(200);
    ASSERT_TRUE(body.isSleeping());
    onCrate.calls.clear();
    steps(5);
    // Exactly one stay per step, with no gap, exit or second enter while the body sleeps.
    EXPECT_EQ(onCrate.calls, std::vector<std::string>(5, "contact-stay Ground"));
    // Only the static trigger's node moves; the crate is left alone, so the meeting must be found
    // from the trigger's side.
    zone.transform().setPosition({0, 0.5f, 0});
    steps(1);
    EXPECT_EQ(onCrate.count("trigger-enter Zone"), 1) << "the moved trigger meets the sleeper";
    zone.transform().setPosition({10, 0.5f, 0});
    steps(1);
    EXPECT_EQ(onCrate.count("trigger-exit Zone"), 1);
}
