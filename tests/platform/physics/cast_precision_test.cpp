// Casts near their start, at grazing angles and from inside, on every collider kind, scaled,
// rotated and on bodies: the cases where a rocket's look-ahead ray or a shot from a muzzle that
// touches a wall must not miss.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/math.h"

using namespace kestrel;

namespace {

// A collider placed in the world and a point of its surface with the outward normal there, both
// in the node's own units (the node's matrix takes them to the world).
struct Target {
    // Names the object and the trace, so a failure tells which target it belongs to.
    const char* name;
    // Adds the collider. place() calls it after setting rotation and scale, so sizes given here
    // are in local units, before scaling.
    std::function<void(GameObject&)> add;
    Vector3 position{0, 0, 0};
    Vector3 eulerDegrees{0, 0, 0};
    Vector3 scale{1, 1, 1};
    Vector3 localPoint{0, 0, 0};
    // place() only rotates this and ignores scale. Under uneven scale it must therefore lie along
    // a local axis, as it does for the scaled box and the scaled mesh.
    Vector3 localNormal{0, 1, 0};
    // In world units. The slanted and look-ahead rays use it to stay on the face they are compared
    // with.
    float span = 0;       // how far the surface runs flat around the point (0: curved)
    bool exact = false;   // the point is exact in floats, so a start right on it can be tested
    bool solid = true;    // it has an inside (a mesh has none)
    bool onBody = false;  // a child collider of a body
};

void addBox(GameObject& o, Vector3 size) {
    // The size is the full extent, so a box of size 1 has its faces at 0.5 from the centre.
    o.addComponent<BoxCollider>().size = size;
}

void capsule(GameObject& o, float radius, float height) {
    auto& c = o.addComponent<CapsuleCollider>();
    c.radius = radius;
    // The height includes both caps: with radius 0.5 and height 3 the top is at y = 1.5 and the
    // straight side runs from y = -1 to 1.
    c.height = height;
}

// A square of two triangles, `half` on each side of the node, in the plane y = 0.
void floorMesh(GameObject& o, float half) {
    auto& mesh = o.addComponent<MeshCollider>();
    mesh.vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    // Both triangles share the diagonal from corner 0 to corner 2 and are wound so that their
    // geometric normal is +y. The target seen from below expects a hit on the other side, with the
    // normal turned to face the ray.
    mesh.indices = {0, 2, 1, 0, 3, 2};
}

std::vector<Target> targets() {
    // Fields left out keep the defaults of Target: at the origin, unrotated, unscaled, normal up,
    // curved, not exact, solid and not on a body.
    return {
        {.name = "unit box",
         .add =
             [](GameObject& o) {
                 addBox(o, {1, 1, 1});
             },
         .position = {0, 0, 5},
         .localPoint = {0, 0, -0.5f},
         .localNormal = {0, 0, -1},
         .span = 0.5f,
         .exact = true},
        {.name = "60 unit box",
         .add =
             [](GameObject& o) {
                 // The top lies at world y = 0. The point is 9 from the nearest edge (30 - 21),
                 // which leaves room for the span of 8.
                 addBox(o, {60, 1, 60});
             },
         .position = {0, -0.5f, 0},
         .localPoint = {17.25f, 0.5f, -21},
         .span = 8,
         .exact = true},
        {.name = "600 unit ground",
         .add =
             [](GameObject& o) {
                 // The nearest edge is 49.5 away (300 - 250.5), more than the span of 40. The
                 // point is far from the centre, where floats are coarser.
                 addBox(o, {600, 1, 600});
             },
         .position = {0, -0.5f, 0},
         .localPoint = {250.5f, 0.5f, -190.25f},
         .span = 40,
         .exact = true},
        {.name = "long thin box",
         .add =
             [](GameObject& o) {
                 // The top face is 0.1 wide with the point on its middle line, so it runs 0.05 to
                 // either side and the span stays below that.
                 addBox(o, {200, 0.1f, 0.1f});
             },
         .position = {0, 1, 0},
         .localPoint = {95, 0.05f, 0},
         .span = 0.04f},
        {.name = "scaled box",
         .add =
             [](GameObject& o) {
                 // Scale turns the unit box into 4 x 0.5 x 2. The face is at x = 3 + 0.5 * 4 = 5,
                 // and the point at y = 2.05 has 0.2 left to the top edge at 2.25, which is the
                 // span.
                 addBox(o, {1, 1, 1});
             },
         .position = {3, 2, 1},
         .scale = {4, 0.5f, 2},
         .localPoint = {0.5f, 0.1f, 0.2f},
         .localNormal = {1, 0, 0},
         .span = 0.2f},
        {.name = "rotated box",
         .add =
             [](GameObject& o) {
                 // The point's z of 0.2 is 0.3 short of the edge at 0.5, which sets the span.
                 addBox(o, {2, 1, 1});
             },
         .position = {-2, 3, 4},
         .eulerDegrees = {20, 35, 10},
         .localPoint = {0.3f, 0.5f, 0.2f},
         .span = 0.3f},
        {.name = "rotated 600 unit ground",
         .add =
             [](GameObject& o) {
                 // Turning about y keeps the top level at y = 0, but the box's sides no longer
                 // line up with the world axes.
                 addBox(o, {600, 1, 600});
             },
         .position = {0, -0.5f, 0},
         .eulerDegrees = {0, 27, 0},
         .localPoint = {-120, 0.5f, 200},
         .span = 40},
        {.name = "sphere",
         .add = [](GameObject& o) { o.addComponent<SphereCollider>().radius = 0.5f; },
         .position = {0, 0, 5},
         .localPoint = {0, 0, -0.5f},
         .localNormal = {0, 0, -1},
         .exact = true},
        {.name = "scaled sphere, off its axis",
         .add = [](GameObject& o) { o.addComponent<SphereCollider>().radius = 0.5f; },
         .position = {2, 0, 0},
         .scale = {3, 3, 3},
         .localPoint = glm::normalize(Vector3(-1, 0.5f, 0.2f)) * 0.5f,
         .localNormal = glm::normalize(Vector3(-1, 0.5f, 0.2f))},
        {.name = "capsule side",
         .add = [](GameObject& o) { capsule(o, 0.5f, 3); },
         .position = {0, 0, 5},
         .localPoint = {0, 0.7f, -0.5f},
         .localNormal = {0, 0, -1},
         .exact = true},
        {.name = "capsule cap",
         .add = [](GameObject& o) { capsule(o, 0.5f, 3); },
         .position = {0, 0, 5},
         .localPoint = {0, 1.5f, 0},
         .exact = true},
        {.name = "rotated scaled capsule",
         .add = [](GameObject& o) { capsule(o, 0.5f, 3); },
         .position = {1, 2, 3},
         .eulerDegrees = {0, 30, 90},
         .scale = {2, 2, 2},
         .localPoint = glm::normalize(Vector3(1, 0, 1)) * 0.5f + Vector3(0, 0.4f, 0),
         .localNormal = glm::normalize(Vector3(1, 0, 1))},
        {.name = "capsule mover",
         .add = [](GameObject& o) { o.addComponent<CharacterController>(); },
         .position = {4, 1, -3},
         .localPoint = {0.5f, 0, 0},
         .localNormal = {1, 0, 0}},
        {.name = "mesh ground",
         .add = [](GameObject& o) { floorMesh(o, 300); },
         .localPoint = {123.5f, 0, -55.25f},
         .span = 40,
         .exact = true,
         .solid = false},
        {.name = "mesh ground from below",
         .add = [](GameObject& o) { floorMesh(o, 300); },
         .localPoint = {-80, 0, 10},
         .localNormal = {0, -1, 0},
         .span = 40,
         .exact = true,
         .solid = false},
        {.name = "rotated scaled mesh",
         .add = [](GameObject& o) { floorMesh(o, 1); },
         .position = {2, 1, 6},
         .eulerDegrees = {-70, 15, 0},
         .scale = {2, 1, 3},
         .localPoint = {0.2f, 0, -0.3f},
         .span = 0.6f,
         .solid = false},
        {.name = "part of a body",
         .add =
             [](GameObject& o) {
                 addBox(o, {1, 2, 1});
             },
         .position = {0, 0, 8},
         .eulerDegrees = {0, 15, 0},
         .localPoint = {0, 0.2f, -0.5f},
         .localNormal = {0, 0, -1},
         .span = 0.3f,
         .onBody = true},
    };
}

// The tolerance of a distance: about what a float position holds across the face, stretched
// along a ray that meets the face at a slant (`cosine` of the angle to its normal).
float closeTo(double expected, double cosine = 1) {
    // A fixed part for very short distances plus a part that grows with length: head on at
    // distance 1 this gives 2.3e-6, at 10 about 2e-5. At 80 degrees from the normal the cosine is
    // 0.17 and the tolerance is nearly six times as wide.
    return float((3e-7 + 2e-6 * expected) / cosine);
}

class CastPrecisionTest : public PhysicsTest {
protected:
    struct Placed {
        GameObject* root = nullptr;  // what clear() removes
        Collider* collider = nullptr;
        Vector3 point{0, 0, 0};
        Vector3 normal{0, 1, 0};   // unit, outward
        Vector3 tangent{1, 0, 0};  // unit, along the surface
    };

    // Builds the target and works out where its test point, normal and tangent are in the world.
    // The caller hands the result to clear() before placing the next one.
    Placed place(const Target& target) {
        Transform* parent = nullptr;
        if (target.onBody) {
            // The body comes first because the collider's object needs it as parent. Without
            // gravity it doesn't fall away from the point computed below.
            GameObject& body = build("Body", {0, 10, 0}, [](GameObject& o) {
                o.addComponent<Rigidbody>().useGravity = false;
            });
            parent = &body.transform();
        }
        GameObject& object = build(
            target.name, target.position,
            [&](GameObject& o) {
                // Rotation and scale come before add(), so the collider is added to an object that
                // already has them.
                o.transform().setEulerAngles(target.eulerDegrees);
                o.transform().setLocalScale(target.scale);
                target.add(o);
            },
            parent);
        // Read from the finished object, so it includes the body's transform when there is a
        // parent.
        const Matrix4& matrix = object.transform().worldMatrix();
        Placed placed;
        // For a part of a body the root is the body, so that clear() doesn't leave an empty body
        // behind.
        placed.root = parent ? &parent->gameObject() : &object;
        placed.collider = object.getComponent<Collider>();
        placed.point = Vector3(matrix * glm::vec4(target.localPoint, 1));
        placed.normal = glm::normalize(object.transform().rotation() * target.localNormal);
        // The helper axis must not be parallel to the normal, or the cross product would vanish
        // and normalizing it would divide by zero. A normal of (0, 1, 0) takes the x axis and
        // gives the tangent (0, 0, -1).
        Vector3 across = std::abs(placed.normal.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
        placed.tangent = glm::normalize(glm::cross(placed.normal, across));
        return placed;
    }

    void clear(const Placed& placed) {
        engine->destroy(*placed.root);
        // Many targets occupy the same space near the origin. A frame is run after the destroy so
        // that the next target is tested without the last one.
        frames(1);
    }
};

// Distance along the ray from `origin` to the plane through `point` with normal `normal`.
double planeDistance(Vector3 origin, Vector3 direction, Vector3 point, Vector3 normal) {
    // The values are widened before the subtraction, so a tiny gap isn't rounded again. The
    // direction must not be parallel to the plane, or this divides by zero. From 1 above the face
    // at 80 degrees to the normal the result is 1 / cos 80° = 5.76.
    glm::dvec3 n(normal), d(direction);
    return glm::dot(glm::dvec3(point) - glm::dvec3(origin), n) / glm::dot(d, n);
}

const float kGaps[] = {1e-6f, 1e-3f, 0.01f, 0.1f, 1};

TEST_F(CastPrecisionTest, RaysHitAFaceHoweverNearItStarts) {
    for (const Target& target : targets()) {
        SCOPED_TRACE(target.name);
        Placed placed = place(target);
        for (float gap : kGaps) {
            SCOPED_TRACE("gap " + std::to_string(gap));
            // The sum is rounded to what floats hold there. Near z = 4.5 they are about 4.8e-7
            // apart, so a gap of 1e-6 becomes about 9.5e-7; the expected distance is therefore
            // taken from this origin, not from the gap.
            Vector3 origin = placed.point + placed.normal * gap;
            // head on, and (on flat faces) steeply slanted
            std::vector<Vector3> directions = {-placed.normal};
            float slant = std::tan(80 * math::kDegToRad);
            // The slanted ray lands gap * 5.67 away from the point along the tangent. With gap 0.1
            // that is 0.57, past the unit box's span of 0.5, so the ray is left out there; the 60
            // unit box takes it even at gap 1.
            if (target.span > 0 && gap * slant < target.span)
                directions.push_back(glm::normalize(-placed.normal + placed.tangent * slant));
            for (Vector3 direction : directions) {
                RaycastHit hit;
                double expected = planeDistance(origin, direction, placed.point, placed.normal);
                // The negated dot product is the cosine to the normal: 1 head on, 0.17 on the
                // slant.
                float tolerance = closeTo(expected, -glm::dot(direction, placed.normal));
                // The longest case, gap 1 on the slant, is 5.76 long, so a reach of 10 covers them
                // all.
                ASSERT_TRUE(world().raycast(origin, direction, hit, 10));
                EXPECT_EQ(hit.collider, placed.collider);
                EXPECT_NEAR(hit.distance, expected, tolerance);
                EXPECT_NEAR(glm::dot(hit.normal, placed.normal), 1, 1e-4f);
                std::vector<RaycastHit> all = world().raycastAll(origin, direction, 10);
                // One entry per collider is expected, even where the ray meets a mesh of two
                // triangles.
                ASSERT_EQ(all.size(), 1u);
                EXPECT_NEAR(all[0].distance, expected, tolerance);
                // a ray that stops just short of the face does not reach it
                if (gap >= 1e-3f) {
                    // With gap 0.1 head on the ray may go 0.099. Gaps below 1e-3 are left out
                    // because one percent of them drowns in float rounding.
                    EXPECT_FALSE(world().raycast(origin, direction, hit, float(expected) * 0.99f));
                }
            }
        }
        // A ray that starts on the surface itself touches it from the start: like a start
        // inside, that is no hit (and both sides of it agree).
        if (target.exact) {
            RaycastHit hit;
            bool found = world().raycast(placed.point, -placed.normal, hit, 10);
            EXPECT_TRUE(!found || hit.collider != placed.collider);
        }
        clear(placed);
    }
}

TEST_F(CastPrecisionTest, ShortLookAheadRaysCrossingAFlatFaceAllHit) {
    // A rocket flying 2° down checks one step ahead each frame: the step that crosses the
    // face starts a little above it, however little.
    for (const Target& target : targets()) {
        // The rays run up to 1 unit along the face, so it has to be flat at least that far. This
        // leaves the large box grounds and the mesh grounds.
        if (target.span < 1) continue;
        SCOPED_TRACE(target.name);
        Placed placed = place(target);
        // Together with the tangent this gives two perpendicular unit axes in the face, from which
        // a heading in any direction can be made.
        Vector3 along = glm::cross(placed.tangent, placed.normal);
        for (float degrees : {0.5f, 2.0f, 10.0f}) {
            SCOPED_TRACE(std::to_string(degrees) + " degrees");
            float angle = degrees * math::kDegToRad;
            constexpr int kRays = 99;
            constexpr float kStep = 1;
            int hits = 0;
            for (int i = 0; i < kRays; ++i) {
                // The starts are spread evenly over the drop of one step, avoiding both ends. At 2
                // degrees the drop is 0.0349 and the heights go from about 0.00018 to 0.0347, so
                // each ray should meet the face between 0.5% and 99.5% of its step.
                float height = kStep * std::sin(angle) * (float(i) + 0.5f) / float(kRays);
                // Turning 0.37 radians per ray takes the headings round the circle several times,
                // so the result doesn't hang on one direction.
                float turn = float(i) * 0.37f;
                Vector3 heading = placed.tangent * std::cos(turn) + along * std::sin(turn);
                Vector3 direction =
                    glm::normalize(heading * std::cos(angle) - placed.normal * std::sin(angle));
                Vector3 origin = placed.point + placed.normal * height;
                RaycastHit hit;
                double expected = planeDistance(origin, direction, placed.point, placed.normal);
                // The reach is exactly one step, as for a look-ahead check. A ray counts only if
                // it hits this collider at the right distance, within ten times the head-on
                // tolerance because these rays graze.
                if (world().raycast(origin, direction, hit, kStep) &&
                    hit.collider == placed.collider &&
                    std::abs(hit.distance - expected) <= closeTo(expected) * 10)
                    ++hits;
            }
            // Counting first and comparing once reports how many of the 99 rays missed, instead of
            // one failure for each.
            EXPECT_EQ(hits, kRays);
        }
        clear(placed);
    }
}

TEST_F(CastPrecisionTest, LongGrazingRaysHitLargeAndThinBoxes) {
    struct Case {
        const char* name;
        Vector3 size;
        Vector3 origin;
        Vector3 direction;
        double expected;  // distance to the top face at y = 0
    };
    // The heading must be horizontal and is normalized here, so the result has unit length and
    // sinks at the given angle.
    auto down = [](float degrees, Vector3 heading) {
        float a = degrees * math::kDegToRad;
        return glm::normalize(glm::normalize(heading) * std::cos(a) - Vector3(0, std::sin(a), 0));
    };
    // The expected distance is height / sin(angle): 10 up at 2 degrees gives about 286.5, and 0.2
    // up at 0.2 degrees about 57.3. The starts are chosen so that the landing point is still on
    // the box: the last goes from x = -99 to about -41.7.
    const Case cases[] = {
        {"600 ground, 2 degrees from 10 up",
         {600, 1, 600},
         {-250, 10, 30},
         down(2, {1, 0, 0.2f}),
         10 / std::sin(2 * math::kDegToRad)},
        {"600 ground, half a degree from 1 up",
         {600, 1, 600},
         {-200, 1, -200},
         down(0.5f, {1, 0, 1}),
         1 / std::sin(0.5 * math::kDegToRad)},
        {"60 box, 1 degree from 0.3 up",
         {60, 1, 60},
         {-29, 0.3f, 0},
         down(1, {1, 0, 0}),
         0.3 / std::sin(1 * math::kDegToRad)},
        {"long thin box along its length",
         {200, 0.1f, 0.1f},
         {-99, 0.2f, 0.01f},
         down(0.2f, {1, 0, 0}),
         0.2 / std::sin(0.2 * math::kDegToRad)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sinking the box by half its height puts its top at y = 0 whatever its size, which the
        // expected distances rely on.
        GameObject& object =
            build("Box", {0, -c.size.y / 2, 0}, [&](GameObject& o) { addBox(o, c.size); });
        RaycastHit hit;
        ASSERT_TRUE(world().raycast(c.origin, c.direction, hit, 2000));
        EXPECT_EQ(hit.collider, object.getComponent<Collider>());
        // The tolerance is relative: 1e-4 of 286.5 allows about 0.03.
        EXPECT_NEAR(hit.distance, c.expected, c.expected * 1e-4);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0, 1e-3f);
        // level just above the face, it passes over
        EXPECT_FALSE(world().raycast(c.origin * Vector3(1, 0, 1) + Vector3(0, 1e-3f, 0),
                                     c.direction * Vector3(1, 0, 1), hit, 2000));
        // The next box stands in the same place, so this one has to go first.
        engine->destroy(object);
        frames(1);
    }
}

TEST_F(CastPrecisionTest, ACastStartingInsideAColliderDoesNotSeeIt) {
    for (const Target& target : targets()) {
        if (!target.solid) continue;
        SCOPED_TRACE(target.name);
        Placed placed = place(target);
        for (float depth : {1e-4f, 1e-2f}) {
            SCOPED_TRACE("depth " + std::to_string(depth));
            // Even the thin box is 0.1 thick, so a depth of 0.01 is still inside.
            Vector3 origin = placed.point - placed.normal * depth;
            // Out through the near face, deeper in toward the far side, and almost along the
            // surface. Leaving through a wall from inside must not count as a hit either.
            for (Vector3 direction : {placed.normal, -placed.normal,
                                      glm::normalize(placed.tangent - placed.normal * 0.1f)}) {
                RaycastHit hit;
                bool found = world().raycast(origin, direction, hit, 50);
                EXPECT_TRUE(!found || hit.collider != placed.collider);
                for (const RaycastHit& each : world().raycastAll(origin, direction, 50))
                    EXPECT_NE(each.collider, placed.collider);
                // A sphere of radius 0.01 pokes out through the face at depth 1e-4, yet it
                // overlaps the collider at the start and so must not report it.
                found = world().sphereCast(origin, 0.01f, direction, hit, 50);
                EXPECT_TRUE(!found || hit.collider != placed.collider);
            }
        }
        clear(placed);
    }
}

// What a cast skips is the collider it starts in, not the whole body that collider belongs to.
TEST_F(CastPrecisionTest, ARayFromInsideOnePartOfABodyStillHitsItsOtherParts) {
    GameObject& body = build("Body", {0, 0, 0},
                             [](GameObject& o) { o.addComponent<Rigidbody>().useGravity = false; });
    auto part = [&](const char* name, Vector3 position) -> Collider* {
        GameObject& made = build(
            name, position,
            [](GameObject& o) {
                addBox(o, {1, 1, 1});
            },
            &body.transform());
        return made.getComponent<Collider>();
    };
    Collider* chest = part("Chest", {0, 0, 0});
    Collider* arm = part("Arm", {0, 0, 3});
    RaycastHit hit;
    // The start is inside the chest, which spans z from -0.5 to 0.5. The arm's near face is at 3 -
    // 0.5 = 2.5, so the distance is 2.5 - 0.1 = 2.4.
    ASSERT_TRUE(world().raycast({0, 0.2f, 0.1f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, arm);
    EXPECT_NEAR(hit.distance, 2.4f, 1e-5f);
    std::vector<RaycastHit> all = world().raycastAll({0, 0.2f, 0.1f}, {0, 0, 1});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider, arm);
    // from outside, the nearer part is the one hit, and all hits name both
    ASSERT_TRUE(world().raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, chest);
    EXPECT_EQ(world().raycastAll({0, 0, -5}, {0, 0, 1}).size(), 2u);
}

TEST_F(CastPrecisionTest, SphereCastsHitAFaceHoweverNearTheyStart) {
    constexpr float kRadius = 0.25f;
    for (const Target& target : targets()) {
        SCOPED_TRACE(target.name);
        Placed placed = place(target);
        for (float gap : kGaps) {
            SCOPED_TRACE("gap " + std::to_string(gap));
            // The centre stands off by the radius as well, so the sphere's own surface is one gap
            // away from the face.
            Vector3 origin = placed.point + placed.normal * (gap + kRadius);
            RaycastHit hit;
            ASSERT_TRUE(world().sphereCast(origin, kRadius, -placed.normal, hit, 10));
            EXPECT_EQ(hit.collider, placed.collider);
            // The distance is how far the centre travels, which is the gap and not the gap plus
            // the radius. The extra 3e-7 allows for rounding in the start.
            EXPECT_NEAR(hit.distance, gap, closeTo(gap) + 3e-7f);
            // The hit point is where the sphere touches the surface, not where its centre stops.
            EXPECT_NEAR(glm::length(hit.point - placed.point), 0, 1e-4f);
            EXPECT_NEAR(glm::dot(hit.normal, placed.normal), 1, 1e-4f);
        }
        // touching at the start is overlapping at the start: no hit
        if (target.exact) {
            RaycastHit hit;
            bool found = world().sphereCast(placed.point + placed.normal * kRadius, kRadius,
                                            -placed.normal, hit, 10);
            EXPECT_TRUE(!found || hit.collider != placed.collider);
        }
        clear(placed);
    }
}

// A sphere that starts touching a surface (a knife's cast from an eye against a wall, a mover's
// sweep along the floor) does not see it, whichever way it goes; a hair apart, it meets the
// surface only by moving toward it. Both sides of the boundary, on every exact target.
TEST_F(CastPrecisionTest, ASphereStartingOnASurfaceDoesNotSeeItWhicheverWayItGoes) {
    constexpr float kRadius = 0.25f;
    for (const Target& target : targets()) {
        if (!target.exact) continue;
        SCOPED_TRACE(target.name);
        Placed placed = place(target);
        struct Case {
            const char* way;
            // Measured from the sphere's surface, not from its centre.
            float gap;
            Vector3 direction;
            bool hits;
        };
        const Case cases[] = {
            {"touching, along", 0, placed.tangent, false},
            {"touching, away", 0, placed.normal, false},
            {"touching, in at a slant", 0, glm::normalize(placed.tangent - placed.normal), false},
            {"a hair apart, along", 1e-3f, placed.tangent, false},
            {"a hair apart, in at a slant", 1e-3f, glm::normalize(placed.tangent - placed.normal),
             true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.way);
            RaycastHit hit;
            const Vector3 origin = placed.point + placed.normal * (kRadius + c.gap);
            // Going in at 45 degrees closes a gap of 1e-3 on a flat face after about 1.4e-3, well
            // within either reach.
            const bool found = world().sphereCast(origin, kRadius, c.direction, hit,
                                                  target.span > 0 ? 0.05f : 0.01f);
            const bool hitIt = found && hit.collider == placed.collider;
            EXPECT_EQ(hitIt, c.hits) << "at " << (found ? hit.distance : -1);
            if (hitIt) {
                // The gap has to be crossed first, so a distance of 0 would mean the sphere was
                // taken as touching at the start.
                EXPECT_GT(hit.distance, 0);
            }
        }
        clear(placed);
    }
}

TEST_F(CastPrecisionTest, SphereCastsMeetBoxEdgesAndCorners) {
    GameObject& cube = build("Cube", {0, 0, 0}, [](GameObject& o) { addBox(o, {1, 1, 1}); });
    struct Case {
        const char* name;
        Vector3 origin, direction;
        float radius;
        Vector3 point;  // where the sphere touches
    };
    // In the last case the centre passes 0.7 and 0.2 outside the cube in x and y, 0.73 from the
    // edge line and so within the radius of 0.8. It first touches the corner, with the centre at z
    // = 0.5 + sqrt(0.64 - 0.53) = 0.83.
    const Case cases[] = {
        {"corner", {2, 2, 2}, {-1, -1, -1}, 0.5f, {0.5f, 0.5f, 0.5f}},
        {"edge", {2, 2, 0.1f}, {-1, -1, 0}, 0.3f, {0.5f, 0.5f, 0.1f}},
        {"face, off centre", {0.3f, 3, -0.2f}, {0, -1, 0}, 0.4f, {0.3f, 0.5f, -0.2f}},
        {"past the corner, onto the edge", {1.2f, 0.7f, 3}, {0, 0, -1}, 0.8f, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table gives directions of any length. They are made unit length so that the hit
        // distance is in world units and gives the centre below.
        Vector3 direction = glm::normalize(c.direction);
        RaycastHit hit;
        ASSERT_TRUE(world().sphereCast(c.origin, c.radius, direction, hit, 20));
        EXPECT_EQ(hit.collider, cube.getComponent<Collider>());
        EXPECT_NEAR(glm::length(hit.point - c.point), 0, 1e-4f);
        Vector3 centre = c.origin + direction * hit.distance;
        EXPECT_NEAR(glm::length(centre - c.point), c.radius, 1e-4f);
        // On an edge or corner no single face has the say: the normal points from the touched
        // point to the sphere's centre.
        EXPECT_NEAR(glm::length(hit.normal - glm::normalize(centre - c.point)), 0, 1e-4f);
    }
    // a sphere passing a corner closer than its radius would, but not touching, misses
    RaycastHit hit;
    // 0.36 on both axes is 0.509 from the edge, just over the radius of 0.5, while 0.35 gives
    // 0.495 and touches. A box merely grown by the radius would wrongly be hit in both cases.
    EXPECT_FALSE(world().sphereCast({0.5f + 0.36f, 0.5f + 0.36f, 3}, 0.5f, {0, 0, -1}, hit, 20));
    EXPECT_TRUE(world().sphereCast({0.5f + 0.35f, 0.5f + 0.35f, 3}, 0.5f, {0, 0, -1}, hit, 20));
}

TEST_F(CastPrecisionTest, OverlapsFindWhatTheSphereTouchesAndNothingNearer) {
    for (const Target& target : targets()) {
        SCOPED_TRACE(target.name);
        Placed placed = place(target);
        for (float gap : {1e-3f, 0.1f}) {
            SCOPED_TRACE("gap " + std::to_string(gap));
            auto found = [&](Vector3 centre) {
                std::vector<Collider*> touched = world().overlapSphere(centre, 0.5f);
                return std::find(touched.begin(), touched.end(), placed.collider) != touched.end();
            };
            // With gap 0.1 the centre is 0.6 from the surface and then 0.4, against a radius of
            // 0.5, so the boundary is checked from both sides.
            EXPECT_FALSE(found(placed.point + placed.normal * (0.5f + gap)));
            EXPECT_TRUE(found(placed.point + placed.normal * (0.5f - gap)));
        }
        clear(placed);
    }
}

}  // namespace
