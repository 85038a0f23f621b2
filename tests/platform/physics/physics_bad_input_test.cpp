// Bad input: one error line naming the object, the object kept without the broken part, and
// nothing that is not a number reaching the world.

#include <gtest/gtest.h>

#include <limits>

#include "physics_fixture.h"

using namespace kestrel;

namespace {

// Gives broken parts, masses, joints, numbers and scene data to the physics world and checks how
// each is refused. Most tests share one pattern: build the object, step, then compare the error
// count in the log, look at `inWorld()`, and cast a ray or read a position to see what is really
// simulated. The count matters as much as the text, since several steps pass before it is read and
// a report repeated each step would raise it. Tests that clear the log do so just before the bad
// input, and later counts add up from there.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class BadInputTest : public PhysicsTest {};

// One row of the table below: `add` runs inside the build callback, `name` only labels a failure,
// and `error` is matched as a substring, so a row may give just the telling words.
struct BadPart {
    const char* name;
    std::function<void(GameObject&)> add;
    const char* error;  // part of the one error line
    // Only the infinite-position row turns this off, leaving a collider with no Rigidbody beside
    // it.
    bool withBody = true;
};

TEST_F(BadInputTest, ABrokenPartIsLeftOutWithOneErrorLine) {
    const BadPart cases[] = {
        {"zero box",
         [](GameObject& o) {
             o.addComponent<BoxCollider>().size = {1, 0, 1};
         },
         "BoxCollider on \"Bad\": size must be above zero"},
        {"negative sphere", [](GameObject& o) { o.addComponent<SphereCollider>().radius = -1; },
         "SphereCollider on \"Bad\": radius must be above zero"},
        {"flat capsule", [](GameObject& o) { o.addComponent<CapsuleCollider>().height = 0; },
         "CapsuleCollider on \"Bad\": radius and height must be above zero"},
        {"nan centre",
         [](GameObject& o) {
             o.addComponent<BoxCollider>().center = {kNaN, 0, 0};
         },
         "BoxCollider on \"Bad\": centre"},
        {"mesh index out of range",
         [](GameObject& o) {
             auto& mesh = o.addComponent<MeshCollider>();
             mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
             // Three vertices allow indices 0 to 2. The 3 at position 2 is past the end, and the
             // message gives the position first, then the value.
             mesh.indices = {0, 1, 3};
         },
         "MeshCollider on \"Bad\": index 2 (3) names no vertex"},
        {"mesh with a partial triangle",
         [](GameObject& o) {
             auto& mesh = o.addComponent<MeshCollider>();
             mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
             // Both indices name real vertices, so the count, not a multiple of three, is the one
             // thing wrong here.
             mesh.indices = {0, 1};
         },
         "three indices per triangle"},
        {"empty mesh", [](GameObject& o) { o.addComponent<MeshCollider>(); },
         "MeshCollider on \"Bad\": a mesh needs vertices"},
        {"infinite position",
         [](GameObject& o) {
             // The collider keeps its default size, so the pose is the only fault.
             o.transform().setPosition({0, kInf, 0});
             o.addComponent<BoxCollider>();
         },
         "its node's pose is not finite", false},
        {"mover step above its height",
         [](GameObject& o) { o.addComponent<CharacterController>().stepOffset = 3; },
         "step offset"},
    };
    for (const BadPart& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the count of one below would include the errors of earlier rows.
        log().clear();
        GameObject& bad = build("Bad", {0, 0, 0}, [&](GameObject& o) {
            c.add(o);
            if (!c.withBody) return;
            // a body with nothing solid: it floats, with gravity off
            o.addComponent<Rigidbody>().useGravity = false;
        });
        // Two steps, so that a part tried and reported again on the second one would fail the
        // count.
        steps(2);
        EXPECT_EQ(log().count(LogLevel::Error), 1u);
        EXPECT_TRUE(log().contains(c.error, LogLevel::Error)) << log().lines().back().text;
        // Looking up the base type fits each row, the CharacterController one included.
        EXPECT_FALSE(bad.getComponent<Collider>()->inWorld());
        EXPECT_FALSE(bad.isDestroying());
        RaycastHit hit;
        // The ray runs along z through the origin, where the part would be if it had been let in;
        // nothing else stands there.
        EXPECT_FALSE(world().raycast({0, 0, -5}, {0, 0, 1}, hit));
        // The next row reuses the name and the place, so this object must be gone first.
        engine->destroy(bad);
        frames(1);
    }
}

TEST_F(BadInputTest, ADynamicBodyWithoutMassStaysAStaticCollider) {
    GameObject& crate = box("Crate", {0, 0, 0}, {.mass = 1});
    log().clear();
    engine->destroy(crate);
    frames(1);
    GameObject& weightless = build("Weightless", {0, 0, 0}, [](GameObject& o) {
        o.addComponent<BoxCollider>();
        o.addComponent<Rigidbody>().mass = 0;
    });
    // At 0.02 s a step this is 0.4 s, long enough for a body under gravity to leave its place
    // clearly.
    steps(20);
    EXPECT_EQ(log().count(LogLevel::Error), 1u);
    EXPECT_TRUE(log().contains(
        "Rigidbody on \"Weightless\": a dynamic body needs a mass above zero", LogLevel::Error));
    EXPECT_FALSE(weightless.getComponent<Rigidbody>()->inWorld());
    EXPECT_EQ(weightless.transform().position().y, 0);  // it did not fall
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, -5}, {0, 0, 1}, hit));
    // The ray hits the collider but finds no body: the refused Rigidbody leaves the box behind as
    // a static one.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // a mass of zero set later is refused too
    GameObject& other = box("Other", {5, 0, 0}, {.mass = 2});
    // The refused call keeps the old mass of 2 and adds one line to the log, which was not
    // cleared, so the total becomes 2.
    other.getComponent<Rigidbody>()->setMass(0);
    EXPECT_EQ(other.getComponent<Rigidbody>()->mass, 2);
    EXPECT_EQ(log().count(LogLevel::Error), 2u);
}

TEST_F(BadInputTest, JointsToMissingBodiesAreLeftOut) {
    GameObject& anchor = box("Anchor", {0, 5, 0}, {.mass = 1});
    GameObject& swinging = build("Swinging", {0, 4, 0}, [&](GameObject& o) {
        o.addComponent<BoxCollider>();
        o.addComponent<Rigidbody>();
        // A body that is set and then destroyed differs from none at all: a hinge whose
        // `connectedBody` was left unset is tied to the world and is no error.
        o.addComponent<HingeJoint>().connectedBody = anchor.getComponent<Rigidbody>();
    });
    GameObject& bodiless = build("Bodiless", {3, 4, 0}, [](GameObject& o) {
        o.addComponent<BoxCollider>();
        o.addComponent<ConeTwistJoint>();
    });
    engine->destroy(anchor);  // gone before the joint is made
    steps(5);
    // One line for each broken joint, although five steps have passed.
    EXPECT_EQ(log().count(LogLevel::Error), 2u);
    EXPECT_TRUE(log().contains("HingeJoint on \"Swinging\": its connected body is missing",
                               LogLevel::Error));
    EXPECT_TRUE(
        log().contains("ConeTwistJoint on \"Bodiless\": its object has no simulated "
                       "Rigidbody",
                       LogLevel::Error));
    EXPECT_FALSE(swinging.getComponent<Joint>()->inWorld());
    EXPECT_FALSE(bodiless.getComponent<Joint>()->inWorld());
    EXPECT_LT(swinging.transform().position().y, 4);  // it falls freely
    // the missing body arriving later makes the joint after all, without another error line
    bodiless.addComponent<Rigidbody>();
    steps(1);
    EXPECT_TRUE(bodiless.getComponent<Joint>()->inWorld());
    EXPECT_EQ(log().count(LogLevel::Error), 2u);
}

TEST_F(BadInputTest, NumbersThatAreNotFiniteNeverReachTheWorld) {
    ground();
    GameObject& crate = box("Crate", {0, 0.5f, 0}, {.mass = 1});
    GameObject& other = box("Other", {3, 0.5f, 0}, {.mass = 1});
    auto& body = *crate.getComponent<Rigidbody>();
    steps(5);
    log().clear();
    body.addForce({kNaN, 0, 0});
    body.addTorque({0, kInf, 0}, ForceMode::Impulse);
    body.addForceAtPosition({1, 0, 0}, {kNaN, 0, 0});
    body.setVelocity({0, -kInf, 0});
    // Each of the four calls reports at once, before any step. The third has a finite force, and
    // its point alone gets it refused.
    EXPECT_EQ(log().count(LogLevel::Error), 4u);
    EXPECT_TRUE(log().contains("Rigidbody on \"Crate\": a force is not finite", LogLevel::Error));
    crate.transform().setPosition({kNaN, 0, 0});
    steps(10);
    EXPECT_EQ(log().count(LogLevel::Error), 5u);  // the bad pose is reported once
    EXPECT_TRUE(log().contains("\"Crate\": its node's position or rotation is not finite",
                               LogLevel::Error));
    Vector3 p = other.transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(body.velocity().x) && std::isfinite(body.velocity().y));
    RaycastHit hit;
    // A direction or radius that is not a number gives a plain miss.
    EXPECT_FALSE(world().raycast({0, 0, 0}, {kNaN, 0, 1}, hit));
    EXPECT_FALSE(world().sphereCast({0, 5, 0}, kNaN, {0, -1, 0}, hit));
    // a good pose brings it back
    crate.transform().setPosition({0, 2, 0});
    // One second: enough to drop 1.5 m from y = 2 and rest with the centre half a metre above the
    // ground.
    steps(50);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(BadInputTest, SceneFilesSetTheFieldsAndNameTheBrokenObject) {
    openScene(R"({"name": "Physics", "objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "Crate", "position": [0, 3, 0], "components": [
            {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0]}},
            {"type": "Rigidbody", "fields": {"mass": 5, "drag": 0.1}}]},
        {"name": "Flat", "components": [{"type": "SphereCollider", "fields": {"radius": 0}}]},
        {"name": "Roof", "position": [10, 4, 0], "components": [{"type": "MeshCollider", "fields": {
            "vertices": [[-1, 0, -1], [1, 0, -1], [1, 0, 1], [-1, 0, 1]],
            "indices": [0, 2, 1, 0, 3, 2]}}]}
    ]})");
    frames(120);
    GameObject* crate = engine->find("Crate");
    ASSERT_NE(crate, nullptr);
    // The floor's top is at -0.5 + 0.5 = 0. The crate's box reaches from 0 to 1 above its node, so
    // the node itself comes to rest at 0.
    EXPECT_NEAR(crate->transform().position().y, 0, 0.05f);  // its box sits half a metre up
    EXPECT_EQ(crate->getComponent<Rigidbody>()->mass, 5);
    EXPECT_EQ(log().count(LogLevel::Error), 1u);
    EXPECT_TRUE(
        log().contains("SphereCollider on \"Flat\": radius must be above zero", LogLevel::Error));
    RaycastHit hit;
    // The roof is two triangles sharing the diagonal x = z in its own space. The 0.5 in z keeps
    // the ray off that edge, and the drop from 10 to 4 gives the distance of 6.
    ASSERT_TRUE(world().raycast({10, 10, 0.5f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Roof");
    EXPECT_NEAR(hit.distance, 6, 1e-3f);
}

}  // namespace
