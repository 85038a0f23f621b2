// Bodies: force modes, kinematic bodies following their node, frozen axes, the kill height and
// the same run giving the same result.

#include <gtest/gtest.h>

#include <cstring>

#include "physics_fixture.h"

using namespace kestrel;

namespace {

// Runs bodies through fixed physics steps and compares their velocity, position and log lines with
// values worked out from mass and step length. The usual course is to build a body, change or push
// it, call steps() and read the result, since a push shows no effect before the next step.
// floatingBody() removes gravity and angular drag where they would blur the expected numbers. The
// determinism test stands apart: runHeap() builds an engine of its own, and the hashes of two such
// runs are compared.
class RigidbodyTest : public PhysicsTest {
protected:
    Rigidbody& floatingBody(float mass) {
        GameObject& object = box("Body", {0, 10, 0}, {.mass = mass});
        auto& body = *object.getComponent<Rigidbody>();
        // The body has joined the world by the time box() returns, so it is changed through
        // setters. Code inside a build() setup assigns the fields directly.
        body.setUseGravity(false);
        body.setAngularDrag(0);
        return body;
    }
};

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expected;  // velocity change along x from a push of 4 on a body of 2 kg
};

TEST_F(RigidbodyTest, EachForceModeChangesVelocityAsItShould) {
    const float dt = engine->time().fixedDeltaTime();
    // Force and acceleration are scaled by the step length, force and impulse are divided by the
    // mass. With a step of 0.02 s the four results are 0.04, 0.08, 2 and 4.
    const ForceCase cases[] = {
        {"force", ForceMode::Force, 4 * dt / 2},
        {"acceleration", ForceMode::Acceleration, 4 * dt},
        {"impulse", ForceMode::Impulse, 4.0f / 2},
        {"velocity change", ForceMode::VelocityChange, 4},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& body = floatingBody(2);
        steps(1);
        body.addForce({4, 0, 0}, c.mode);
        EXPECT_NEAR(body.velocity().x, 0, 1e-6f);  // nothing happens before the step
        steps(1);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
        // forces don't carry over into the step after
        steps(1);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
        // two pushes in one step add up; a relative push follows the body's axes
        body.transform().setRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
        // Clears what the first push left, so that the next reading holds the two relative pushes
        // alone.
        body.setVelocity({0, 0, 0});
        body.addRelativeForce({4, 0, 0}, c.mode);
        body.addRelativeForce({4, 0, 0}, c.mode);
        steps(1);
        // For the impulse each push adds 4 / 2 = 2 along local x, so z ends at -4.
        EXPECT_NEAR(body.velocity().z, -2 * c.expected, 1e-3f);  // local x is world -z here
        // The next case builds its body at the same place, where this one would be in the way.
        engine->destroy(body.gameObject());
        frames(1);
    }
}

TEST_F(RigidbodyTest, TorqueModesAndAForceAtAPositionTurnTheBody) {
    const float dt = engine->time().fixedDeltaTime();
    Rigidbody& body = floatingBody(1);
    steps(1);
    body.addTorque({0, 3, 0}, ForceMode::VelocityChange);
    steps(1);
    // A velocity change takes no account of inertia, so the body turns at exactly the given 3
    // rad/s.
    EXPECT_NEAR(body.angularVelocity().y, 3, 1e-4f);
    body.setAngularVelocity({0, 0, 0});
    body.addTorque({0, 3, 0}, ForceMode::Acceleration);
    steps(1);
    EXPECT_NEAR(body.angularVelocity().y, 3 * dt, 1e-4f);
    // a unit cube of 1 kg has an inertia of 1/6 about each axis
    body.setAngularVelocity({0, 0, 0});
    body.addTorque({0, 1, 0}, ForceMode::Impulse);
    steps(1);
    // The inertia is 1 * (1 + 1) / 12 = 1/6, so an angular impulse of 1 gives 1 / (1/6) = 6 rad/s.
    EXPECT_NEAR(body.angularVelocity().y, 6, 1e-2f);
    body.setAngularVelocity({0, 0, 0});
    body.setVelocity({0, 0, 0});
    // a push on the +x face toward +z turns it about -y... and moves it
    body.addForceAtPosition({0, 0, 1}, body.transform().position() + Vector3(0.5f, 0, 0),
                            ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(body.velocity().z, 1, 1e-3f);
    // The arm (0.5, 0, 0) crossed with the push (0, 0, 1) gives -0.5 about y, and -0.5 * 6 = -3.
    // That the cube has already turned a little doesn't matter, as its inertia is the same about
    // each axis.
    EXPECT_NEAR(body.angularVelocity().y, -3, 1e-2f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirNodeIgnoreForcesAndPushDynamicOnes) {
    ground();
    GameObject& pusher = box("Pusher", {-2, 0.5f, 0}, {.kinematic = true});
    GameObject& crate = box("Crate", {0, 0.5f, 0}, {.mass = 1});
    auto& pusherBody = *pusher.getComponent<Rigidbody>();
    pusherBody.addForce({0, 100, 0}, ForceMode::VelocityChange);
    steps(10);
    // Compared exactly, because neither gravity nor the push may move a kinematic body at all.
    EXPECT_EQ(pusher.transform().position(), Vector3(-2, 0.5f, 0));
    for (int i = 0; i < 50; ++i) {
        pusher.transform().setPosition({-2 + 0.05f * i, 0.5f, 0});
        steps(1);
    }
    // The pusher ends at -2 + 0.05 * 49 = 0.45 with its face at 0.95, so a crate pushed ahead of
    // it has its centre near 1.45.
    EXPECT_GT(crate.transform().position().x, 1.2f);
    // switched to dynamic at run time, it falls when lifted
    pusherBody.setKinematic(false);
    pusher.transform().setPosition({-5, 3, 0});
    steps(50);
    // The ground's top is at y = 0, so a unit box rests with its centre at 0.5.
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 0.05f);
    pusherBody.setKinematic(true);
    pusher.transform().setPosition({-5, 3, 0});
    steps(20);
    EXPECT_EQ(pusher.transform().position().y, 3);
}

TEST_F(RigidbodyTest, FrozenAxesAndGravityOff) {
    GameObject& object = box("Body", {0, 10, 0}, {.mass = 1});
    auto& body = *object.getComponent<Rigidbody>();
    body.setConstraints(FreezePositionY | FreezeRotation);
    body.addForce({1, 1, 1}, ForceMode::VelocityChange);
    body.addTorque({1, 1, 1}, ForceMode::VelocityChange);
    steps(10);
    // The frozen axis holds against both gravity and the upward part of the push, while x stays
    // free and covers about 0.2 m in ten steps.
    EXPECT_NEAR(object.transform().position().y, 10, 1e-4f);
    EXPECT_GT(object.transform().position().x, 0.1f);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 0, 1e-5f);
    body.setConstraints(FreezeNone);
    body.setUseGravity(false);
    // Drops the speed left from the push, so that any change in height could come from gravity
    // alone.
    body.setVelocity({0, 0, 0});
    steps(10);
    EXPECT_NEAR(object.transform().position().y, 10, 1e-4f);
    body.setUseGravity(true);
    steps(10);
    EXPECT_LT(object.transform().position().y, 9.9f);
}

TEST_F(RigidbodyTest, DragSlowsABody) {
    Rigidbody& body = floatingBody(1);
    body.setDrag(5);
    body.setVelocity({10, 0, 0});
    steps(50);
    // Decay at a drag of 5 for one second leaves roughly 10 * e^-5 = 0.07. It must not reach zero
    // or turn the body round.
    EXPECT_LT(body.velocity().x, 0.1f);
    EXPECT_GT(body.velocity().x, 0);
}

TEST_F(RigidbodyTest, ABodyBelowTheKillHeightIsReportedOnceAndSleeps) {
    world().setKillHeight(-5);
    GameObject& object = box("Faller", {0, 0, 0}, {.mass = 1});
    steps(100);  // two seconds: twenty metres down
    auto& body = *object.getComponent<Rigidbody>();
    EXPECT_TRUE(body.isSleeping());
    // Left to fall it would be near -20. The margin below -5 allows for the distance covered in
    // the step that crosses the line.
    EXPECT_GT(object.transform().position().y, -7);
    // Many steps follow the crossing, and none of them may log it again.
    EXPECT_EQ(log().count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log().contains("\"Faller\" fell below the kill height", LogLevel::Warning));
    // moved back up, it falls again
    object.transform().setPosition({0, 0, 0});
    steps(10);
    EXPECT_LT(object.transform().position().y, -0.1f);
}

TEST_F(RigidbodyTest, ABodyAddedAndRemovedAtRunTimeTakesItsCollidersAlong) {
    // No mass means no body, so the crate starts as a static collider.
    GameObject& crate = box("Crate", {0, 5, 0}, {});
    GameObject& lid = build(
        "Lid", {0, 5.6f, 0},
        [](GameObject& o) {
            o.addComponent<BoxCollider>().size = {1, 0.2f, 1};
        },
        &crate.transform());
    steps(5);
    EXPECT_EQ(crate.transform().position().y, 5);  // static
    // The lid has no body of its own, so its collider has to move over to this one on its parent.
    auto& body = crate.addComponent<Rigidbody>();
    steps(20);
    EXPECT_LT(crate.transform().position().y, 4.8f);
    EXPECT_EQ(lid.getComponent<Collider>()->attachedRigidbody(), &body);
    EXPECT_NEAR(lid.transform().position().y - crate.transform().position().y, 0.6f, 1e-4f);
    // Destroys the component alone; the crate and its lid stay as static colliders.
    engine->destroy(body);
    frames(1);
    float stopped = crate.transform().position().y;
    steps(20);
    // Compared exactly, as a crate without a body must not drift.
    EXPECT_EQ(crate.transform().position().y, stopped);
    EXPECT_EQ(lid.getComponent<Collider>()->attachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Lid");
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(RigidbodyTest, ABodyUnderABodyThatJoinedAfterItFallsWithIt) {
    // the child's body joins first, so its node is written before its parent's moves it
    GameObject& upper =
        build("Upper", {0, 3, 0}, [](GameObject& o) { o.addComponent<SphereCollider>(); });
    GameObject& lower = build(
        "Lower", {0, 1, 0},
        [](GameObject& o) {
            o.addComponent<SphereCollider>();
            o.addComponent<Rigidbody>();
        },
        &upper.transform());
    upper.addComponent<Rigidbody>();
    for (int i = 0; i < 30; ++i) {
        steps(1);
        // Both fall alike, so the gap stays 2. If the parent's motion were added to the child's
        // own fall, the gap would grow step by step.
        ASSERT_NEAR(upper.transform().position().y - lower.transform().position().y, 2, 1e-3f)
            << "step " << i;
    }
    EXPECT_LT(upper.transform().position().y, 2.5f);
}

TEST_F(RigidbodyTest, NothingMovesAtTimeScaleZero) {
    GameObject& object = box("Body", {0, 10, 0}, {.mass = 1});
    engine->time().setTimeScale(0);
    frames(30);
    EXPECT_EQ(object.transform().position().y, 10);
    engine->time().setTimeScale(1);
    frames(30);
    EXPECT_LT(object.transform().position().y, 10);
}

TEST_F(RigidbodyTest, BodiesRestOnAMeshAndChangingLayerLetsThemThrough) {
    // Set before anything is built. The crate starts on layer 0 and is held, and moving it to
    // layer 5 later is what lets it through.
    world().setLayerCollision(0, 5, false);
    build("Terrain", {0, 0, 0}, [](GameObject& o) {
        auto& mesh = o.addComponent<MeshCollider>();
        mesh.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, {0, 1, 0}};
        mesh.indices = {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0};  // a low pyramid, faces up
    });
    GameObject& crate = box("Crate", {5, 3, 0}, {.mass = 1});
    steps(100);
    float resting = crate.transform().position().y;
    EXPECT_GT(resting, 0.4f);
    // The slope is about 0.5 high under the crate, and the wide range leaves room for sliding down
    // it.
    EXPECT_LT(resting, 1.5f);
    crate.setLayer(5);
    steps(50);
    EXPECT_LT(crate.transform().position().y, resting - 1);
}

// Drops a heap of boxes and hashes every body's pose each step.
std::vector<uint64_t> runHeap() {
    kestrel::EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    {
        // The scope closes before the first frame, so the whole heap is set up when stepping
        // begins.
        Engine::Construction construction(engine);
        engine.createObject("Ground").addComponent<BoxCollider>().size = {50, 1, 50};
        for (int i = 0; i < 40; ++i) {
            GameObject& crate = engine.createObject("Crate");
            // The boxes rise 1.1 apiece, so they start 0.1 apart. The small shifts in x and z and
            // the growing turn make the heap topple into many contacts, where differences would
            // show.
            crate.transform().setPosition({0.3f * (i % 4), 1.0f + 1.1f * i, 0.2f * (i % 3)});
            crate.transform().setRotation(glm::angleAxis(0.1f * i, Vector3(0, 1, 0)));
            crate.addComponent<BoxCollider>();
            crate.addComponent<Rigidbody>();
        }
    }
    // Gathered once, because the hash depends on the order in which bodies are visited.
    std::vector<Rigidbody*> bodies = engine.findObjectsOfType<Rigidbody>();
    std::vector<uint64_t> hashes;
    for (int step = 0; step < 150; ++step) {
        engine.runFrame(engine.time().fixedDeltaTime());
        uint64_t hash = 1469598103934665603ull;
        for (Rigidbody* body : bodies) {
            // Rotation isn't mixed in; a difference there shows once it alters where a box goes.
            Vector3 p = body->transform().position();
            for (float v : {p.x, p.y, p.z}) {
                uint32_t bits;
                // Hashing the raw bits makes the smallest difference in a float count, with no
                // tolerance.
                std::memcpy(&bits, &v, sizeof bits);
                hash = (hash ^ bits) * 1099511628211ull;
            }
        }
        hashes.push_back(hash);
    }
    return hashes;
}

TEST(PhysicsDeterminism, TheSameSceneGivesTheSamePosesEveryStep) {
    std::vector<uint64_t> first = runHeap();
    std::vector<uint64_t> second = runHeap();
    ASSERT_EQ(first.size(), second.size());
    // Comparing step by step and stopping at the first mismatch names the step where the runs
    // part.
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "step " << i;
}

}  // namespace
