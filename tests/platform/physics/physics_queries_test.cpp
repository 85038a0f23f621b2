// Casts and overlaps against each collider kind, with masks, lengths, triggers and starts inside.

#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace kestrel;

namespace {

// Places colliders at known spots, sends rays, sphere casts and overlap tests at them, and
// compares the results with distances worked out by hand. Objects come from the fixture's build()
// and box(), so their sizes are set before they join the world. The shape table feeds one set of
// checks to several collider kinds. Tests that loop over it destroy their objects and run a frame
// before the next round, because a collider left behind would be hit by the next cast.
class QueriesTest : public PhysicsTest {};

// One collider of each kind whose near face is 4.5 units along +z from the origin.
struct ShapeCase {
    const char* name;
    // Handed to build() as its setup step.
    std::function<void(GameObject&)> add;
};

// With the object at z = 5 the near surface is at 5 - 0.5 = 4.5 for all four: half the box's side,
// the two radii, and the mesh's square at local z = -0.5.
const ShapeCase kShapes[] = {
    {"box",
     [](GameObject& o) {
         o.addComponent<BoxCollider>().size = {1, 1, 1};
     }},
    {"sphere", [](GameObject& o) { o.addComponent<SphereCollider>().radius = 0.5f; }},
    {"capsule",
     [](GameObject& o) {
         auto& capsule = o.addComponent<CapsuleCollider>();
         capsule.radius = 0.5f;
         // The height has to lie across the ray. A capsule lying along z would be met at 5 - 1.5 =
         // 3.5.
         capsule.height = 3;
     }},
    {"mesh",
     [](GameObject& o) {
         // One square facing -z, half a unit before the node.
         auto& mesh = o.addComponent<MeshCollider>();
         mesh.vertices = {{-1, -1, -0.5f}, {1, -1, -0.5f}, {1, 1, -0.5f}, {-1, 1, -0.5f}};
         // The two triangles share the diagonal from corner 0 to corner 2, and the test's ray
         // crosses the square exactly on it, so a cast must not slip between them.
         mesh.indices = {0, 1, 2, 0, 2, 3};
     }},
};

TEST_F(QueriesTest, RaysHitEachColliderKindAtItsSurface) {
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        GameObject& target = build(shape.name, {0, 0, 5}, shape.add);
        RaycastHit hit;
        ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
        EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
        EXPECT_EQ(hit.collider, target.getComponent<Collider>());
        EXPECT_EQ(hit.rigidbody, nullptr);
        // Without a body the hit names the collider's own node.
        EXPECT_EQ(hit.transform, &target.transform());
        // too short, masked out, pointing away
        EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
        // The longer cast shows that the length alone made the one before it miss.
        EXPECT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit, 4.6f));
        // The object stays on layer 0, and ~1u clears just that layer's bit.
        EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, hit, kInfiniteDistance, ~1u));
        EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, -1}, hit));
        engine->destroy(target);
        // The next shape goes to the same spot, so this one has to be gone first.
        frames(1);
        EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));
    }
}

TEST_F(QueriesTest, LayerMasksSelectTheLayersACastSees) {
    box("Near", {0, 0, 3}, {.layer = 8});
    box("Far", {0, 0, 6}, {.layer = 9});
    RaycastHit hit;
    // A mask holds one bit per layer, so the box on layer 8 must not block the way to layer 9.
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit, kInfiniteDistance, 1u << 9));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit, kInfiniteDistance, ~(1u << 9)));
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
    // the default mask leaves out the "ignore raycast" layer
    box("Ignored", {0, 0, 1.5f}, {.size = {1, 1, 0.2f}, .layer = kIgnoreRaycastLayer});
    // The ignored box is now the nearest, with its face at z = 1.4, yet the hit has to be the one
    // at 2.5.
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
}

TEST_F(QueriesTest, ARayStartingInsideAColliderPassesThroughIt) {
    for (const ShapeCase& shape : kShapes) {
        if (std::string(shape.name) == "mesh") continue;  // a mesh has no inside
        SCOPED_TRACE(shape.name);
        GameObject& around = build("Around", {0, 0, 0}, shape.add);
        GameObject& behind = box("Behind", {0, 0, 4}, {});
        RaycastHit hit;
        ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Behind");
        // The front face of the box behind is at 4 - 0.5 = 3.5. The far side of the surrounding
        // shape, at 0.5, must not count as a hit.
        EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
        EXPECT_EQ(world().raycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
        engine->destroy(around);
        engine->destroy(behind);
        frames(1);
    }
}

TEST_F(QueriesTest, TriggersAreHitUnlessTheQueryOrTheWorldSaysNot) {
    box("Zone", {0, 0, 3}, {.trigger = true});
    box("Wall", {0, 0, 6}, {});
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit, kInfiniteDistance, kDefaultRaycastLayers,
                                QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    // The world's setting decides for queries that name no trigger mode; the explicit Collide
    // further down overrides it.
    world().setQueriesHitTriggers(false);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit, kInfiniteDistance, kDefaultRaycastLayers,
                                QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
}

TEST_F(QueriesTest, AHitOnAChildColliderOfABodyNamesTheBodysNode) {
    GameObject& body = build("Body", {0, 10, 5}, [](GameObject& o) {
        auto& rigidbody = o.addComponent<Rigidbody>();
        rigidbody.useGravity = false;
    });
    // The position is in world space, so the part sits ten units below its parent, level with the
    // ray.
    GameObject& part = build(
        "Part", {0, 0, 5}, [](GameObject& o) { o.addComponent<SphereCollider>(); },
        &body.transform());
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, part.getComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, body.getComponent<Rigidbody>());
    EXPECT_EQ(hit.transform, &body.transform());
    EXPECT_EQ(part.getComponent<Collider>()->attachedRigidbody(), body.getComponent<Rigidbody>());
}

TEST_F(QueriesTest, AllHitsAlongARay) {
    for (int i = 1; i <= 3; ++i)
        box("Box" + std::to_string(i), {0, 0, 3.0f * i}, {});
    EXPECT_EQ(world().raycastAll({0, 0, 0}, {0, 0, 1}).size(), 3u);
    // The near faces are at 2.5, 5.5 and 8.5, so a length of 7 reaches two of them.
    EXPECT_EQ(world().raycastAll({0, 0, 0}, {0, 0, 1}, 7).size(), 2u);
    std::vector<RaycastHit> hits = world().raycastAll({0, 0, 0}, {0, 0, 1}, 7);
    for (const RaycastHit& hit : hits)
        EXPECT_LT(hit.distance, 7);
}

TEST_F(QueriesTest, SphereCastsStopAtTheSphereTouchingAndSkipWhatTheyStartIn) {
    box("Wall", {0, 0, 5}, {.size = {10, 10, 1}});
    RaycastHit hit;
    ASSERT_TRUE(world().sphereCast({0, 0, 0}, 1, {0, 0, 1}, hit));
    // The distance is how far the centre travels, 4.5 - 1 = 3.5, while the point lies on the wall
    // itself.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    // passes beside a thin post a ray would miss only when thin
    box("Post", {1.2f, 0, 2}, {.size = {0.2f, 4, 0.2f}});
    // The post starts at x = 1.1, within the radius of 1.5. Its nearest edge is about 2.2 from the
    // origin, so the sphere doesn't start in it.
    ASSERT_TRUE(world().sphereCast({0, 0, 0}, 1.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Post");
    EXPECT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    // too short, and starting inside the wall
    EXPECT_FALSE(world().sphereCast({-3, 0, 0}, 0.5f, {0, 0, 1}, hit, 3.9f));
    // The centre lies inside the wall, which spans z from 4.5 to 5.5, and nothing stands behind
    // it.
    EXPECT_FALSE(world().sphereCast({-3, 0, 5}, 0.5f, {0, 0, 1}, hit));
}

TEST_F(QueriesTest, OverlapSphereFindsWhatItTouches) {
    box("Near", {1, 0, 0}, {});
    box("Far", {5, 0, 0}, {});
    box("Zone", {0, 0, 1}, {.trigger = true, .layer = 4});
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found)
            out.push_back(c->gameObject().name());
        // Sorted so that the test doesn't depend on the order of the results.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(world().overlapSphere({0, 0, 0}, 1)),
              (std::vector<std::string>{"Near", "Zone"}));
    EXPECT_EQ(names(world().overlapSphere({0, 0, 0}, 1, ~(1u << 4))),
              (std::vector<std::string>{"Near"}));
    EXPECT_EQ(names(world().overlapSphere({0, 0, 0}, 1, kAllLayers, QueryTriggers::Ignore)),
              (std::vector<std::string>{"Near"}));
    EXPECT_TRUE(world().overlapSphere({0, 10, 0}, 1).empty());
}

TEST_F(QueriesTest, ScriptMovesOfStaticCollidersReachCastsAtTheNextStep) {
    GameObject& wall = box("Wall", {0, 0, 5}, {});
    frames(1);
    wall.transform().setPosition({0, 0, 8});
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);  // the pose of the last step
    // Hands the moved node to the world without a step, which puts the near face at 8 - 0.5 = 7.5.
    world().syncTransforms();
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

}  // namespace
