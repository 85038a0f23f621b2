// Agents on a navigation mesh built from walkable boxes: walking around a wall to a goal and
// stopping there, destinations off the mesh (and after the mesh is rebuilt), stop and resume, time
// scale 0, the mesh cache, a scene without ground, and the same run twice.

#include "platform/navigation/walking_fixture.h"

using namespace kestrel;

// The wall spans z from -12 to 12 at x = 0, and the ground reaches 20 each way. The straight line
// from x = -10 to 10 at z = 0 meets the wall, so a path has to swing out past |z| = 12.
TEST_F(Walking, AnAgentGoesAroundTheWallToItsGoalAndStopsThere) {
    yard();
    NavMeshAgent& walker = agent("Soldier", {-10, 0, 0});
    walker.speed = 6;
    walker.stoppingDistance = 0.5f;
    ASSERT_TRUE(walker.isOnNavMesh());
    ASSERT_TRUE(walker.setDestination({10, 0, 0}));
    EXPECT_TRUE(walker.hasPath());
    // At 60 frames a second this allows 1800 frames. The loop also ends when time runs out, so
    // hasPath() has to be checked afterwards to tell arrival from a timeout.
    float widest = walk(walker, 30);
    EXPECT_FALSE(walker.hasPath()) << "arrived";
    Vector3 at = walker.transform().position();
    // The goal takes the agent's own height, so only the horizontal distance counts: the stopping
    // distance of 0.5 plus 0.2 of slack.
    EXPECT_LT(glm::distance(at, Vector3(10, at.y, 0)), 0.5f + 0.2f);
    EXPECT_GT(widest, 12) << "went round the end of the wall, not through it";
    frames(60);
    EXPECT_LT(glm::length(walker.velocity()), 0.05f) << "and stays stopped";
}

TEST_F(Walking, AnAgentMovesEveryFrameBetweenTheCrowdsSteps) {
    // The crowd steps every other frame; the agent in between glides on, so its walk has no
    // standstill frames and no double-length ones.
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    ASSERT_TRUE(world().rebuild({}, "open ground"));
    NavMeshAgent& walker = agent("Soldier", {-15, 0, 0});
    walker.speed = 3;
    // From rest, speed 3 is reached in 3/1000 s, well inside one frame of 1/60 s.
    walker.acceleration = 1000;  // at full speed at once
    ASSERT_TRUE(walker.setDestination({15, 0, 0}));
    frames(10);
    // 3 / 60 = 0.05 units a frame, with 0.01 allowed either way below. A standstill frame would
    // give 0 and a doubled one 0.1, and both fail.
    const float expected = walker.speed / 60;
    float last = walker.transform().position().x;
    // The 10 + 60 frames cover about 3.5 units of the 30 to the goal, so slowing down near the end
    // can't disturb the measured steps.
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        frames(1);
        const float x = walker.transform().position().x;
        EXPECT_NEAR(x - last, expected, 0.2f * expected);
        last = x;
    }
}

TEST_F(Walking, ADestinationOffTheMeshBecomesTheNearestPointOnIt) {
    yard();
    NavMeshAgent& walker = agent("Soldier", {-10, 0, 0});
    // The ground's top is at y = 0 (centre -0.5, half height 0.5). The goal is 6 above it, and
    // destination() gives the snapped point, not the one passed in.
    ASSERT_TRUE(walker.setDestination({-10, 6, 5}));  // in the air above the ground
    EXPECT_NEAR(walker.destination().y, 0, 0.3f);
    EXPECT_NEAR(walker.destination().z, 5, 0.3f);
    EXPECT_FALSE(walker.setDestination({500, 0, 500})) << "nowhere near the mesh";
    // If a repeated goal is answered from memory, the remembered answer has to be the failure, not
    // a success.
    EXPECT_FALSE(walker.setDestination({500, 0, 500})) << "and no nearer when asked again";
}

TEST_F(Walking, TheSameGoalAfterTheMeshIsRebuiltLandsOnTheNewMesh) {
    // Chasers repeat a standing goal every frame; what it came to on the old mesh must not
    // outlive that mesh.
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    ASSERT_TRUE(world().rebuild({}, "low ground"));
    NavMeshAgent& walker = agent("Soldier", {-10, 0, 0});
    // One goal value serves both calls, so the second is an exact repeat and only the mesh
    // differs. It lies above both grounds: 6 over the first, 4 over the second.
    const Vector3 goal{5, 6, 5};
    ASSERT_TRUE(walker.setDestination(goal));
    EXPECT_NEAR(walker.destination().y, 0, 0.3f);
    // The box's top goes from y = 0 to 1.5 + 0.5 = 2. WalkableBox reads its transform when asked
    // for triangles, so the rebuild below picks up the new height.
    engine->find("Ground")->transform().setPosition({0, 1.5f, 0});
    ASSERT_TRUE(world().rebuild({}, "raised ground"));
    ASSERT_TRUE(walker.setDestination(goal));
    EXPECT_NEAR(walker.destination().y, 2, 0.3f) << "on top of the raised ground";
}

TEST_F(Walking, StopHoldsTheAgentAndResumeWalksOn) {
    yard();
    // At x = -10 the way from z = -15 to 15 runs beside the wall, so it is a straight walk of 30
    // units.
    NavMeshAgent& walker = agent("Soldier", {-10, 0, -15});
    walker.setDestination({-10, 0, 15});
    frames(60);
    walker.stop();
    // These frames let the agent come to rest before its place is noted. Noting it right after
    // stop() would count any braking as movement.
    frames(60);
    Vector3 held = walker.transform().position();
    frames(30);
    EXPECT_LT(glm::distance(held, walker.transform().position()), 0.01f);
    EXPECT_TRUE(walker.hasPath()) << "stopping keeps the destination";
    walker.resume();
    walk(walker, 20);
    EXPECT_FALSE(walker.hasPath());
    EXPECT_NEAR(walker.transform().position().z, 15, 0.3f);
}

TEST_F(Walking, NothingWalksAtTimeScaleZero) {
    yard();
    NavMeshAgent& walker = agent("Soldier", {-10, 0, -15});
    walker.setDestination({-10, 0, 15});
    frames(10);
    engine->time().setTimeScale(0);
    // The place is noted one frame after the scale drops to 0, so whatever that first frame does
    // is not counted as walking.
    frames(1);
    Vector3 held = walker.transform().position();
    frames(60);
    // Exact equality on purpose: with no time passing, even a rounding-sized drift is a failure.
    EXPECT_EQ(walker.transform().position(), held);
}

TEST_F(Walking, TheMeshIsBuiltOncePerSceneAndGround) {
    yard();
    // yard() has already called rebuild() once, and that is the build counted here.
    EXPECT_EQ(world().buildCount(), 1);
    EXPECT_GT(world().polygonCount(), 0);
    // The two boxes, the default settings and the name are the same as in yard(), so nothing that
    // shapes the mesh has changed.
    ASSERT_TRUE(world().rebuild({}, "yard"));
    EXPECT_EQ(world().buildCount(), 1) << "same scene, same ground: from the cache";
    NavMeshBuildSettings wider;
    wider.agentRadius = 1;
    ASSERT_TRUE(world().rebuild(wider, "yard"));
    EXPECT_EQ(world().buildCount(), 2) << "other settings build anew";
}

TEST_F(Walking, WithoutGroundAgentsStayWhereTheyAre) {
    openScene(R"({"objects": [{"name": "Soldier", "position": [3, 0, 4],
                               "components": [{"type": "NavMeshAgent"}]}]})");
    EXPECT_TRUE(log().contains("has no walkable ground; its agents stay where they are"));
    auto* walker = engine->find("Soldier")->getComponent<NavMeshAgent>();
    EXPECT_FALSE(walker->isOnNavMesh());
    EXPECT_FALSE(walker->setDestination({0, 0, 0}));
    frames(30);
    EXPECT_EQ(walker->transform().position(), Vector3(3, 0, 4));
}

TEST_F(Walking, TheSameRunTwiceEndsInTheSamePlaces) {
    // Each run replaces the fixture's engine, and yard() and agent() then work in the new one. The
    // agents of the earlier run die with their engine, so a run hands back copies of positions,
    // not pointers.
    auto run = [&]() {
        EngineOptions quiet;
        quiet.echoLog = false;
        engine = std::make_unique<Engine>(quiet);
        yard();
        std::vector<NavMeshAgent*> squad;
        for (int i = 0; i < 12; ++i) {
            // Starts go from z = -11 to 11 in steps of 2 and the goals run the other way. Agent 0
            // goes from -11 to 11 and agent 11 from 11 to -11, so they have to avoid one another
            // as well as the wall.
            squad.push_back(&agent("Soldier", {-12, 0, float(i * 2 - 11)}));
            squad.back()->setDestination({12, 0, float(11 - i * 2)});  // crossing paths
        }
        frames(240);
        std::vector<Vector3> ends;
        for (NavMeshAgent* a : squad)
            ends.push_back(a->transform().position());
        return ends;
    };
    std::vector<Vector3> first = run();
    // The positions are compared without a tolerance, so the two runs must agree to the last bit.
    EXPECT_EQ(run(), first);
}

TEST_F(Walking, WalkableCollidersOfASceneGiveItsMesh) {
    openScene(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30], "walkable": true}}]},
        {"name": "Crate", "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]},
        {"name": "Soldier", "position": [-8, 0, 0], "components": [{"type": "NavMeshAgent"}]}]})");
    auto* walker = engine->find("Soldier")->getComponent<NavMeshAgent>();
    ASSERT_TRUE(walker->isOnNavMesh());
    ASSERT_TRUE(walker->setDestination({8, 0, 0}));
    walk(*walker, 20);
    EXPECT_FALSE(walker->hasPath());
    EXPECT_NEAR(walker->transform().position().x, 8, 0.3f);
    // A crate not marked walkable is in the way: no ground on its top, none under it.
    Vector3 onMesh;
    // The crate's top is at y = 2, within 0.5 of the query, so a mesh on it would be found. The
    // ground at y = 0 is out of reach.
    EXPECT_FALSE(world().nearestPoint({0, 2.1f, 0}, onMesh, {0.3f, 0.5f, 0.3f}));
    EXPECT_FALSE(world().nearestPoint({0, 0, 0}, onMesh, {0.3f, 0.5f, 0.3f}));
    // The same small search box does find open ground, so the two misses above come from the crate
    // and not from the reach.
    EXPECT_TRUE(world().nearestPoint({5, 0, 5}, onMesh, {0.3f, 0.5f, 0.3f}));
}

TEST_F(Walking, APathGoesAroundWhatStandsInTheWay) {
    openScene(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30], "walkable": true}}]},
        {"name": "Crate", "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 6]}}]}]})");
    std::vector<Vector3> corners;
    // The crate covers x from -1 to 1 and z from -3 to 3, so the direct line along z = 0 is
    // blocked.
    ASSERT_TRUE(world().findPath({-8, 0, 0}, {8, 0, 0}, corners));
    ASSERT_GE(corners.size(), 3u) << "a turn at the crate's corner";
    EXPECT_NEAR(corners.front().x, -8, 0.3f);
    EXPECT_NEAR(corners.back().x, 8, 0.3f);
    for (const Vector3& corner : corners)
        EXPECT_FALSE(std::abs(corner.x) < 1 && std::abs(corner.z) < 3) << "inside the crate";
    // A goal off the mesh ends the walk at the nearest point; an end far from any ground, none.
    ASSERT_TRUE(world().findPath({-8, 0, 0}, {17, 0, 0}, corners));
    EXPECT_NEAR(corners.back().x, 15, 1.0f) << "the ground's edge, less the agent's reach";
    EXPECT_FALSE(world().findPath({-8, 0, 0}, {80, 0, 0}, corners));
    // The vector still held the path of the call before, so a failed search has to empty it.
    EXPECT_TRUE(corners.empty());
}
