// Agents arriving: a goal off the mesh is reached at its nearest point, whatever the stopping
// distance; a crowd sent to one point stands round it without overlapping, and stays so while
// its goal is set again every frame, as chasers do.

#include <string>

#include "platform/navigation/walking_fixture.h"

using namespace kestrel;

namespace {

// The ground's edge in x, for a 40 x 40 yard built for agents of radius 0.5.
constexpr float kEdge = 20 - 0.5f;

struct OffTheMesh {
    float beyond;  // how far past the ground's edge the goal is
    float stoppingDistance;
};

class GoalOffTheMesh : public Walking, public testing::WithParamInterface<OffTheMesh> {};

}  // namespace

TEST_P(GoalOffTheMesh, TheAgentArrivesAtItsNearestPoint) {
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    ASSERT_TRUE(world().rebuild({}, "yard"));
    NavMeshAgent& walker = agent("Soldier", {0, 0, 0});
    walker.stoppingDistance = GetParam().stoppingDistance;
    ASSERT_TRUE(walker.setDestination({20 + GetParam().beyond, 0, 3}));
    EXPECT_NEAR(walker.destination().x, kEdge, 0.3f) << "the nearest point is on the edge";
    EXPECT_NEAR(walker.destination().z, 3, 0.01f);

    walk(walker, 20);
    EXPECT_FALSE(walker.hasPath()) << "arrived";
    Vector3 at = walker.transform().position();
    EXPECT_LE(glm::distance(at, walker.destination()),
              std::max(GetParam().stoppingDistance, 0.05f) + 0.02f);
    EXPECT_EQ(walker.velocity(), Vector3(0, 0, 0));
    EXPECT_EQ(walker.remainingDistance(), 0);
    frames(60);
    EXPECT_LT(glm::distance(walker.transform().position(), at), 0.001f) << "and stays there";
}

INSTANTIATE_TEST_SUITE_P(Walking, GoalOffTheMesh,
                         testing::Values(OffTheMesh{0.3f, 0}, OffTheMesh{1, 0}, OffTheMesh{5, 0},
                                         OffTheMesh{20, 0}, OffTheMesh{5, 0.3f}, OffTheMesh{5, 1}));

TEST_F(Walking, AGoalOnAnObstaclesRoofIsReachedOnTheGroundBesideIt) {
    openScene(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40], "walkable": true}}]},
        {"name": "House", "position": [6, 3, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [8, 6, 8]}}]},
        {"name": "Kerb", "position": [-8, 0.15, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [4, 0.3, 4]}}]},
        {"name": "Soldier", "position": [-15, 0, 0], "components": [{"type": "NavMeshAgent"}]}]})");
    // Neither the roof nor the room under it is ground, and nor is the top of a step low enough
    // to climb: a collider not marked walkable only stands in the way.
    Vector3 onMesh;
    EXPECT_FALSE(world().nearestPoint({6, 6.1f, 0}, onMesh, {1, 1, 1}));
    EXPECT_FALSE(world().nearestPoint({6, 0, 0}, onMesh, {1, 1, 1}));
    EXPECT_FALSE(world().nearestPoint({-8, 0.3f, 0}, onMesh, {1, 1, 1}));

    auto* walker = engine->find("Soldier")->getComponent<NavMeshAgent>();
    ASSERT_TRUE(walker->setDestination({6, 6, 0}));
    EXPECT_NEAR(walker->destination().y, 0, 0.3f) << "on the ground, by the house";
    EXPECT_NEAR(walker->destination().x, 2 - 0.5f, 0.3f);
    float widest = walk(*walker, 20);
    EXPECT_FALSE(walker->hasPath());
    EXPECT_LT(glm::distance(walker->transform().position(), walker->destination()), 0.1f);
    EXPECT_GT(widest, 2.4f) << "went round the kerb, not over it";
}

namespace {

struct Crowd {
    int agents;
    float radius;
};

class CrowdAtOnePoint : public Walking, public testing::WithParamInterface<Crowd> {
protected:
    // Closest two bodies of the squad: how far apart their edges are (below 0: they overlap).
    float narrowestGap(const std::vector<NavMeshAgent*>& squad) const {
        float narrowest = INFINITY;
        for (size_t i = 0; i < squad.size(); ++i)
            for (size_t j = i + 1; j < squad.size(); ++j) {
                Vector3 a = squad[i]->transform().position(), b = squad[j]->transform().position();
                narrowest = std::min(narrowest, std::hypot(a.x - b.x, a.z - b.z) -
                                                    squad[i]->radius - squad[j]->radius);
            }
        return narrowest;
    }
};

}  // namespace

TEST_P(CrowdAtOnePoint, SettlesRoundItWithoutOverlapping) {
    const Crowd crowd = GetParam();
    box("Ground", {0, -0.5f, 0}, {60, 1, 60});
    ASSERT_TRUE(world().rebuild({}, "field"));
    const Vector3 goal{2, 0, 1};
    std::vector<NavMeshAgent*> squad;
    for (int i = 0; i < crowd.agents; ++i) {
        // Round the goal on three rings, so that they meet it from every side at once.
        float angle = float(i) * 6.2831853f / float(crowd.agents);
        float reach = 15 + float(i % 3) * 2;
        squad.push_back(
            &agent("Soldier", goal + Vector3{std::cos(angle), 0, std::sin(angle)} * reach));
        squad.back()->radius = crowd.radius;
        ASSERT_TRUE(squad.back()->setDestination(goal));
    }
    auto walking = [&] {
        int count = 0;
        for (NavMeshAgent* a : squad)
            count += a->hasPath();
        return count;
    };
    for (int frame = 0; frame < 40 * 60 && walking() > 0; ++frame)
        frames(1);
    EXPECT_EQ(walking(), 0) << "every one has come to rest within 40 s";
    EXPECT_GT(narrowestGap(squad), -0.05f) << "no two overlap";

    // Standing round the goal, not strung out across the field: within about twice the circle
    // the crowd would fill packed tight.
    const float packed = crowd.radius * std::sqrt(float(crowd.agents) / 0.9f);
    for (NavMeshAgent* a : squad)
        EXPECT_LT(glm::distance(a->transform().position(), goal), 2 * packed + crowd.radius * 2);

    // At rest, and it stays so while the goal is set again every frame, once the last to stop has
    // been eased off the ones it leant on.
    frames(30);
    std::vector<Vector3> rest;
    for (NavMeshAgent* a : squad)
        rest.push_back(a->transform().position());
    for (int frame = 0; frame < 120; ++frame) {
        for (NavMeshAgent* a : squad)
            a->setDestination(goal);
        frames(1);
    }
    EXPECT_EQ(walking(), 0);
    for (size_t i = 0; i < squad.size(); ++i) {
        EXPECT_LT(glm::distance(squad[i]->transform().position(), rest[i]), 0.01f) << "agent " << i;
        EXPECT_EQ(squad[i]->velocity(), Vector3(0, 0, 0)) << "agent " << i;
    }
    EXPECT_GT(narrowestGap(squad), -0.05f);
}

INSTANTIATE_TEST_SUITE_P(Walking, CrowdAtOnePoint,
                         testing::Values(Crowd{2, 0.5f}, Crowd{16, 0.5f}, Crowd{64, 0.5f},
                                         Crowd{64, 0.4f}),
                         [](const testing::TestParamInfo<Crowd>& row) {
                             return std::to_string(row.param.agents) + "AgentsOfRadius" +
                                    std::to_string(int(row.param.radius * 10)) + "Tenths";
                         });
