// The cached world placement of nodes and its change counter: physics and rendering copy only the
// nodes whose worldVersion() moved, so a missed change is a body left behind and a spurious one is
// wasted work.

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

Transform& node(Engine& engine, const char* name, Transform* under = nullptr) {
    return engine.createObject(name, under).transform();
}

// Grand > Parent > Child, and an unrelated root Other, each placed off the identity.
struct Tree {
    explicit Tree(Engine& e) : engine(e) {
        grand.setPosition({1, 2, 3});
        parent.setLocalEulerAngles({0, 30, 0});
        child.setLocalPosition({0, 0, 2});
        other.setLocalScale({2, 1, 1});
    }
    // Child first, so that a stale chain is always entered from the bottom.
    std::array<Transform*, 4> all() { return {&child, &parent, &grand, &other}; }
    // Same order as all() and as Case::moves below, so index i means the same node in each.
    std::array<uint64_t, 4> versions() {
        std::array<uint64_t, 4> seen{};
        for (size_t i = 0; i < 4; ++i)
            seen[i] = all()[i]->worldVersion();
        return seen;
    }

    // Declaration order matters: members are initialised from top to bottom, so engine must come
    // before the nodes made from it, and each parent before its child.
    Engine& engine;
    Transform& grand = node(engine, "Grand");
    Transform& parent = node(engine, "Parent", &grand);
    Transform& child = node(engine, "Child", &parent);
    Transform& other = node(engine, "Other");
};

using WorldCache = EngineTest;

// The world placement worked out from the local values alone, the way it was before any cache.
Matrix4 freshMatrix(const Transform& t) {
    // Translation * rotation * scale, built by hand. glm matrices are column-major, so multiplying
    // columns 0 to 2 applies the scale before the rotation, and column 3 is the translation.
    Matrix4 local = glm::mat4_cast(t.localRotation());
    for (int axis = 0; axis < 3; ++axis)
        local[axis] *= t.localScale()[axis];
    local[3] = glm::vec4(t.localPosition(), 1);
    return t.parent() ? freshMatrix(*t.parent()) * local : local;
}
Quaternion freshRotation(const Transform& t) {
    // Normalised at each level, so rounding does not build up down the chain. Scale plays no part
    // in it.
    return t.parent() ? glm::normalize(freshRotation(*t.parent()) * t.localRotation())
                      : t.localRotation();
}
Vector3 freshScale(const Transform& t) {
    // Multiplied axis by axis without regard to rotation. Under uneven scale and a turn this is
    // not the length of the matrix columns, so it needs its own check.
    return t.parent() ? freshScale(*t.parent()) * t.localScale() : t.localScale();
}

// A failed ASSERT leaves only this function, so the caller goes on to its next node or step.
// Matrix, position, rotation and scale are compared one by one, since each could be stale on its
// own.
void expectSameWorld(const Transform& t, const std::string& when) {
    const std::string what = t.gameObject().name() + " after " + when;
    Matrix4 fresh = freshMatrix(t);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            ASSERT_NEAR(t.worldMatrix()[column][row], fresh[column][row], 1e-4f)
                << what << ", matrix [" << column << "][" << row << "]";
    Vector3 position = t.position();
    for (int axis = 0; axis < 3; ++axis)
        ASSERT_NEAR(position[axis], fresh[3][axis], 1e-4f) << what << ", position";
    // q and -q are one rotation
    ASSERT_NEAR(std::abs(glm::dot(t.rotation(), freshRotation(t))), 1, 1e-5f) << what;
    Vector3 scale = t.lossyScale();
    for (int axis = 0; axis < 3; ++axis)
        ASSERT_NEAR(scale[axis], freshScale(t)[axis], 1e-4f) << what << ", scale";
}

}  // namespace

// A node counts as moved when it or an ancestor was changed, and not for an edit below it or in
// another tree. Re-parenting counts even when the world place is kept.
TEST_F(WorldCache, VersionMovesForTheNodesWhoseWorldPlacementChanged) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> act;
        std::array<bool, 4> moves;  // child, parent, grand, other
    };
    const std::vector<Case> cases = {
        {"child's own move",
         [](Tree& h) {
             h.child.translate({1, 0, 0});
         },
         {true, false, false, false}},
        {"parent's turn",
         [](Tree& h) {
             h.parent.rotate({0, 1, 0}, 10);
         },
         {true, true, false, false}},
        {"grandparent's scale",
         [](Tree& h) {
             h.grand.setLocalScale({3, 3, 3});
         },
         {true, true, true, false}},
        {"child's world set",
         [](Tree& h) {
             h.child.setPosition({5, 5, 5});
         },
         {true, false, false, false}},
        {"re-parent keeping the world place",
         [](Tree& h) { h.child.setParent(&h.other); },
         {true, false, false, false}},
        {"re-parent keeping local values",
         [](Tree& h) { h.child.setParent(&h.other, false); },
         {true, false, false, false}},
        {"parent becomes a root",
         [](Tree& h) { h.parent.setParent(nullptr); },
         {true, true, false, false}},
        {"two changes before a read",
         [](Tree& h) {
             // y goes 2, 3, 2, so the node ends where it began, yet the version must move: it
             // tells that a change was made, not that the result differs.
             h.grand.translate({0, 1, 0});
             h.grand.translate({0, -1, 0});
         },
         {true, true, true, false}},
        {"the local values it already has",
         [](Tree& h) {
             // Writing back an equal value must not count, or code that sets the same pose each
             // frame would cause a copy each time.
             h.child.setLocalPosition(h.child.localPosition());
             h.parent.setLocalRotation(h.parent.localRotation());
             h.grand.setLocalScale(h.grand.localScale());
         },
         {false, false, false, false}},
        {"hiding the parent",
         [](Tree& h) { h.parent.gameObject().setActive(false); },
         {false, false, false, false}},
        {"frames with nothing moving",
         [](Tree& h) { h.engine.runFrames(3); },
         {false, false, false, false}},
    };
    for (const Case& c : cases) {
        Tree h(*engine);
        // This read brings the tree up to date. Without it, changes made while building the tree
        // could pass for the case's own.
        std::array<uint64_t, 4> before = h.versions();
        c.act(h);
        std::array<uint64_t, 4> after = h.versions();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(after[i] != before[i], c.moves[i])
                << c.name << ": " << h.all()[i]->gameObject().name();
        EXPECT_EQ(h.versions(), after) << c.name << ": a second read is no change";
    }
}

// A consumer that starts from 0 then sees a difference at its first look, and so copies a node
// that was never edited.
TEST_F(WorldCache, ANewNodeReportsAVersionAboveZero) {
    EXPECT_GT(node(*engine, "New").worldVersion(), 0u)
        << "0 is what a consumer keeps for never synced";
}

// Comparing all four nodes after a step also reads them, so the next step edits a tree whose old
// values may be cached and must be dropped.
TEST_F(WorldCache, CachedWorldValuesMatchAFreshComputationAfterEachStep) {
    using Step = std::function<void(Tree&)>;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"parent moves under a child read in between",
         {[](Tree& h) { (void)h.child.position(); },
          [](Tree& h) {
              // The child's place was read in the step before; the change is made above it, so the
              // child has to learn of it from its parent.
              h.parent.translate({0, 0, 4});
          },
          [](Tree& h) {
              h.grand.rotate({1, 0, 0}, 45, Space::World);
          }}},
        {"non-uniform scale above a turned node",
         {[](Tree& h) {
              // Uneven scale above a turned node shears the matrix, so rotation and scale cannot
              // be split cleanly out of it again.
              h.grand.setLocalScale({1, 2, 0.5f});
          },
          [](Tree& h) {
              h.parent.setLocalEulerAngles({20, 40, 60});
          },
          [](Tree& h) {
              h.child.setLocalScale({3, 1, 1});
          }}},
        {"re-parent across trees and back",
         {[](Tree& h) { h.parent.setParent(&h.other); },
          [](Tree& h) {
              h.other.rotateAround({0, 0, 0}, {0, 1, 0}, 90);
          },
          [](Tree& h) { h.parent.setParent(&h.grand, false); },
          [](Tree& h) {
              h.grand.setPosition({-4, 0, 0});
          }}},
        {"look at and world rotation through a moving parent",
         {[](Tree& h) {
              h.child.lookAt({10, 0, 10});
          },
          [](Tree& h) { h.parent.setRotation(math::fromEuler(0, 90, 0)); },
          [](Tree& h) {
              h.child.setEulerAngles({0, 0, 30});
          }}},
        {"zero scale on an ancestor",
         {[](Tree& h) {
              // Scale 0 on x leaves this matrix without an inverse. The child's world move that
              // follows must still give finite local values, since a NaN fails ASSERT_NEAR; the
              // last step then brings x back.
              h.grand.setLocalScale({0, 1, 1});
          },
          [](Tree& h) {
              h.child.translate({1, 1, 1}, Space::World);
          },
          [](Tree& h) {
              h.grand.setLocalScale({1, 1, 1});
          }}},
    };
    for (const Case& c : cases) {
        Tree h(*engine);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](h);
            for (Transform* t : h.all())
                expectSameWorld(*t, std::string(c.name) + ", step " + std::to_string(i));
        }
    }
}

// Many mixed edits with reads of random nodes in between: the cache must never serve a value
// computed before a change above it, whatever the order of reads.
TEST_F(WorldCache, CachedWorldValuesHoldThroughAMixedRun) {
    // The fixed seed makes a failure repeatable. The standard fixes the raw output of mt19937 but
    // not that of the library's distributions; pick() takes a plain remainder.
    std::mt19937 random(7);
    auto pick = [&](size_t n) { return size_t(random() % n); };
    Tree tree(*engine);
    std::vector<Transform*> nodes = {&tree.grand, &tree.parent, &tree.child, &tree.other};
    // The list grows while it is drawn from, so extras can hang under extras. It ends with 12
    // nodes.
    for (int i = 0; i < 8; ++i)
        nodes.push_back(&node(*engine, "Extra", nodes[pick(nodes.size())]));
    for (int step = 0; step < 400; ++step) {
        Transform& t = *nodes[pick(nodes.size())];
        // From -45 to 44, so the x scale in case 2 runs from 0.55 to 1.44 and never reaches 0,
        // which would have no inverse when a re-parent keeps the world place.
        float amount = float(pick(90)) - 45;
        switch (pick(6)) {
            case 0:
                t.translate({amount * 0.1f, 0, 1});
                break;
            case 1:
                t.rotate({amount, amount * 0.5f, 0});
                break;
            case 2:
                t.setLocalScale({1 + amount * 0.01f, 1, 0.5f});
                break;
            case 3: {
                Transform& to = *nodes[pick(nodes.size())];
                // A node put under its own descendant would close a loop, and the recursive fresh
                // helpers would not end. The extra draw chooses between keeping the world place
                // and keeping the local values.
                if (!to.isChildOf(t)) t.setParent(&to, pick(2) == 0);
                break;
            }
            case 4:
                t.setParent(nullptr);
                break;
            default:
                (void)nodes[pick(nodes.size())]->position();  // a read between edits
                break;
        }
        // One node is checked per step, so others can stay stale over several edits before they
        // are read.
        const Transform& checked = *nodes[pick(nodes.size())];
        expectSameWorld(checked, "step " + std::to_string(step));
    }
}
