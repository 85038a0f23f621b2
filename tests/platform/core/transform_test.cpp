// Nodes in the engine's space: left-handed, y up, z forward, degrees.

#include "platform/core/transform.h"

#include "platform/core/math.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

class Nodes : public EngineTest {
protected:
    Transform& node(const char* name, Transform* parent = nullptr) {
        return engine->createObject(name, parent).transform();
    }
};

void expectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

}  // namespace

TEST_F(Nodes, ChildPointsFollowTheParentsPositionRotationAndScale) {
    Transform& parent = node("P");
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});  // forward turns to +x
    parent.setLocalScale({2, 2, 2});
    Transform& child = node("C", &parent);
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees to (2, 0, 0), then moved by the
    // parent's 10 to x = 12.
    child.setLocalPosition({0, 0, 1});
    expectNear(child.position(), {12, 0, 0}, "one unit forward of the parent, scaled by 2");
    expectNear(child.forward(), {1, 0, 0}, "inherits the turn");
    expectNear(parent.inverseTransformPoint(child.position()), {0, 0, 1}, "round trip");
    // Undone in reverse: (10, 4, 0) less the parent's position is (0, 4, 0), the turn about y
    // leaves it alone, and halving gives (0, 2, 0).
    child.setPosition({10, 4, 0});
    expectNear(child.localPosition(), {0, 2, 0}, "world set through the parent's scale");
}

TEST_F(Nodes, RotateAboutLocalOrWorldAxes) {
    Transform& t = node("T");
    t.setEulerAngles({90, 0, 0});  // pitched down: forward is -y
    expectNear(t.forward(), {0, -1, 0}, "pitch");
    t.rotate({0, 0, 1}, 90, Space::Self);  // roll about its own forward leaves forward alone
    expectNear(t.forward(), {0, -1, 0}, "local roll");
    Transform& w = node("W");
    w.setEulerAngles({90, 0, 0});
    // With Space::Self this axis would be the node's own up, +z here, and forward would swing
    // away.
    w.rotate({0, 1, 0}, 90, Space::World);  // yaw about world up swings the up vector
    expectNear(w.forward(), {0, -1, 0}, "forward along world up stays");
    expectNear(w.up(), {1, 0, 0}, "up was +z, turns to +x");
}

TEST_F(Nodes, RotateAroundAPointMovesAndTurns) {
    Transform& t = node("T");
    t.setPosition({0, 0, 5});
    t.rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    expectNear(t.position(), {5, 0, 0}, "swung about the origin");
    expectNear(t.forward(), {1, 0, 0}, "and turned with it");
}

TEST_F(Nodes, LookAtFacesTheTargetAndIgnoresItsOwnPosition) {
    Transform& t = node("T");
    t.setPosition({1, 0, 1});
    // The direction is target less position, (0, 0, -5); its length has no effect on the turn.
    t.lookAt({1, 0, -4});
    expectNear(t.forward(), {0, 0, -1}, "faces the target");
    Quaternion before = t.rotation();
    // The direction now has zero length and cannot be normalised, so the old rotation has to stay,
    // bit for bit.
    t.lookAt(t.position());
    EXPECT_EQ(t.rotation(), before) << "a target at our own position changes nothing";
}

TEST_F(Nodes, ReparentingKeepsTheWorldPlaceAndTheActiveState) {
    Transform& a = node("A");
    a.setPosition({3, 0, 0});
    a.setEulerAngles({0, 45, 0});
    Transform& b = node("B");
    b.setPosition({1, 2, 3});
    // The world place is kept by default, so b's local values are worked out anew from a's
    // position and turn.
    b.setParent(&a);
    expectNear(b.position(), {1, 2, 3}, "kept");
    EXPECT_EQ(engine->activeScene()->roots().size(), 1u);
    a.gameObject().setActive(false);
    EXPECT_FALSE(b.gameObject().activeInHierarchy());
    // b was never made inactive itself. It only took the state over from a, so leaving a is enough
    // to bring it back.
    b.setParent(nullptr);
    EXPECT_TRUE(b.gameObject().activeInHierarchy()) << "a root again, active again";
    EXPECT_EQ(engine->activeScene()->roots().size(), 2u);
}
