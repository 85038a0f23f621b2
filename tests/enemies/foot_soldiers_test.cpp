// The simple soldiers and the self-removing effect: idle and run animations, a chaser walking to
// its goal, the agent fetched by policeai, the wanderer's fall, stops and decisions, and
// AutoDestruct's game-time countdown.

#include "enemies/autodestruct.h"
#include "enemies/enemy.h"
#include "enemies/enemy_wanderer.h"
#include "enemies/enemyagent.h"
#include "enemies/policeai.h"
#include "platform/animation/clip_player.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// Runs each small behaviour for a set number of frames and then reads positions, playing clips and
// public fields. Bodies from the first fixture carry a clip player, and clips are asked for by
// name, so the clip handed to a behaviour has the same name as one already added to the player.
// The chaser also needs a navigation mesh, which Ground supplies and which must be built before
// the frames run. The second fixture puts a capsule mover on or above a solid floor instead.
AnimationClipRef clipOf(const char* name) {
    return std::make_shared<AnimationClip>(name, 1.0f, WrapMode::Loop);
}

// Feeds one flat box to the navigation mesh. Its centre at -0.5 and its height of 1 put the top at
// y = 0, and its width of 30 reaches from -15 to 15, which covers the start and both goals at ±8.
class Ground final : public Component, public NavMeshSource {
public:
    void appendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override {
        appendBoxTriangles({0, -0.5f, 0}, {30, 1, 30}, {1, 0, 0, 0}, vertices, indices);
    }
};

class FootSoldiers : public EngineTest {
protected:
    // A soldier whose clip player sits on its model, one level down, as in the templates.
    GameObject& soldier(const char* name) {
        GameObject& body = engine->createObject(name);
        GameObject& model = engine->createObject("Model", &body.transform());
        ClipPlayer& player = model.addComponent<ClipPlayer>();
        for (const char* clip : {"Idle", "Run"})
            player.addClip(clipOf(clip));
        return body;
    }
    // The player is looked up below the body and dereferenced unchecked, so the body must come
    // from soldier().
    ClipPlayer& playerOf(GameObject& body) { return *body.getComponentInChildren<ClipPlayer>(); }
};

}  // namespace

TEST_F(FootSoldiers, TheIdleSoldierPlaysItsIdleClip) {
    GameObject& body = soldier("Guard");
    body.addComponent<enemy>().idle = clipOf("Idle");
    frames(1);
    EXPECT_TRUE(playerOf(body).isPlaying("Idle"));
}

TEST_F(FootSoldiers, TheChaserWalksToItsGoalPlayingItsRunClip) {
    Ground ground;
    engine->subsystem<NavigationWorld>().addSource(ground);
    ASSERT_TRUE(engine->subsystem<NavigationWorld>().rebuild({}, "yard"));
    GameObject& goal = engine->createObject("Goal");
    goal.transform().setPosition({8, 0, 8});
    GameObject& body = soldier("Chaser");
    body.transform().setPosition({-8, 0, -8});
    body.addComponent<NavMeshAgent>().speed = 8;
    auto& chaser = body.addComponent<enemyagent>();
    chaser.goal = &goal.transform();
    chaser.run = clipOf("Run");
    // The way from (-8, -8) to (8, 8) is about 22.6 units. 300 frames are 5 s, enough for 40 units
    // at speed 8, so there is time to spare for speeding up and stopping.
    frames(300);
    EXPECT_LT(glm::distance(body.transform().position(), Vector3(8, 0, 8)), 0.3f);
    EXPECT_TRUE(playerOf(body).isPlaying("Run"));
    goal.transform().setPosition({-8, 0, 8});
    frames(300);
    EXPECT_LT(glm::distance(body.transform().position(), Vector3(-8, 0, 8)), 0.3f)
        << "follows a goal that moves";
    // Ground is a local of this test while the navigation world belongs to the engine, so it must
    // be taken out before it goes out of scope.
    engine->subsystem<NavigationWorld>().removeSource(ground);
}

// This body has neither a goal nor a NavMeshAgent; the run clip must start all the same and the
// position must stay exactly where it was.
TEST_F(FootSoldiers, TheChaserWithoutAGoalOnlyRuns) {
    GameObject& body = soldier("Chaser");
    body.addComponent<enemyagent>().run = clipOf("Run");
    frames(2);
    EXPECT_TRUE(playerOf(body).isPlaying("Run"));
    EXPECT_EQ(body.transform().position(), Vector3(0, 0, 0));
}

TEST_F(FootSoldiers, PoliceFetchItsOwnAgentBeforeTheFirstFrame) {
    GameObject& body = engine->createObject("Police");
    auto& agent = body.addComponent<NavMeshAgent>();
    auto& police = body.addComponent<policeai>();
    // Still empty after addComponent, which shows that the agent is fetched later, by the end of
    // the first frame.
    EXPECT_EQ(police.agent.get(), nullptr);
    frames(1);
    EXPECT_EQ(police.agent.get(), &agent);
}

TEST_F(FootSoldiers, AutoDestructCountsGameTimeFromItsFirstFrame) {
    GameObject& flash = engine->createObject("Flash");
    flash.addComponent<AutoDestruct>();  // the default 3 s
    // The Ref turns empty when the object is destroyed; a plain pointer would be left dangling.
    Ref<GameObject> watched = &flash;
    frames(1);  // its first frame: the countdown starts
    engine->runSeconds(1);
    engine->time().setTimeScale(0);
    engine->runSeconds(10);
    EXPECT_TRUE(watched.get()) << "paused: the countdown holds";
    engine->time().setTimeScale(1);
    // Game time since the start is now 1 + 1.9 = 2.9 s, because the ten paused seconds add
    // nothing. The next 0.2 s takes it to 3.1, past the limit.
    engine->runSeconds(1.9);
    EXPECT_TRUE(watched.get());
    engine->runSeconds(0.2);
    EXPECT_FALSE(watched.get()) << "gone 3 s of game time after it started";
}

namespace {
class Wanderers : public EngineTest {
protected:
    // A wanderer with a capsule mover, standing `height` above a wide floor.
    Enemy& wanderer(float height) {
        GameObject& floor = engine->createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        // Wide enough that the wanderer placed at (100, 100) still has floor under it; the top is
        // at y = 0.
        floor.addComponent<BoxCollider>().size = {400, 1, 400};
        GameObject& body = engine->createObject("Wanderer");
        // A standing wanderer's position is about 1 above the floor, so `height` is the gap under
        // its feet.
        body.transform().setPosition({0, 1 + height, 0});
        body.addComponent<CharacterController>();
        return body.addComponent<Enemy>();
    }
};
}  // namespace

TEST_F(Wanderers, InTheAirTheFallSpeedGrowsAndLandingKeepsIt) {
    Enemy& soldier = wanderer(300);
    soldier.GravityMult = 2;
    soldier.AiDelayMin = soldier.AiDelayMax = 100;  // one decision for the whole test
    float airborne = 0;
    for (int frame = 0; frame < 20; ++frame) {
        frames(1);
        // Sums just the frames that ended in the air, since those are the ones that add fall
        // speed. If all 20 do, that is 1/3 s and a fall speed of -180 / 3 = -60.
        if (!soldier.isGrounded) airborne += engine->time().deltaTime();
    }
    EXPECT_FALSE(soldier.isGrounded);
    EXPECT_NEAR(soldier.fallvelocity, -90 * 2 * airborne, 1e-2f)
        << "90 × GravityMult per second, before the Speed factor";
    frames(600);
    EXPECT_TRUE(soldier.isGrounded);
    float landed = soldier.fallvelocity;
    EXPECT_LT(landed, -100) << "never reset on landing";
    frames(30);
    EXPECT_EQ(soldier.fallvelocity, landed);
    EXPECT_NEAR(soldier.transform().position().y, 1, 0.2f) << "standing on the floor";
    EXPECT_GT(soldier.transform().position().y, 0.5f) << "not through it";
}

TEST_F(Wanderers, StandingStopsAtOnceWhileTheTurnGoesOn) {
    Enemy& soldier = wanderer(0);
    soldier.AiDelayMin = soldier.AiDelayMax = 100;
    // The first decision is made here. With a delay of 100 s, no later one can overwrite the state
    // and target set below.
    frames(1);
    soldier.state = 0;
    soldier.targetPosition = {50, 0, 0};
    frames(20);
    // Only x and z are measured, so falling cannot pass for walking.
    EXPECT_GT(glm::length(Vector3(soldier.moveDirection.x, 0, soldier.moveDirection.z)), 0.5f);
    Vector3 before = soldier.transform().position();
    soldier.state = 1;
    soldier.targetPosition = {0, 0, 50};
    float headingBefore = soldier.transform().forward().z;
    frames(1);
    // Exactly 0 after a single frame: state 1 drops the walking speed at once instead of easing it
    // out.
    EXPECT_EQ(soldier.moveDirection.x, 0);
    EXPECT_EQ(soldier.moveDirection.z, 0);
    Vector3 after = soldier.transform().position();
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.z, before.z, 1e-3f);
    frames(30);
    EXPECT_GT(soldier.transform().forward().z, headingBefore + 0.3f) << "still turning";
}

// The start at (100, 100) tells the origin from the wanderer's own position: a target drawn around
// itself would have an x of at least 80 and break the limit of 20. In 600 frames, or 10 s, with
// delays of at most 1 s, about ten or more decisions are checked.
TEST_F(Wanderers, DecisionsDrawDestinationsAroundTheOriginWithinTheirDelays) {
    Enemy& soldier = wanderer(0);
    soldier.PatolDistance = 20;
    soldier.AiDelayMin = 0.5f;
    soldier.AiDelayMax = 1;
    soldier.transform().setPosition({100, 1, 100});
    for (int frame = 0; frame < 600; ++frame) {
        frames(1);
        EXPECT_LE(std::fabs(soldier.targetPosition.x), 20);
        EXPECT_LE(std::fabs(soldier.targetPosition.z), 20);
        EXPECT_LE(soldier.timethink, 1);
        EXPECT_TRUE(soldier.state == 0 || soldier.state == 1);
    }
    // The start is 141.4 units from the middle and the limit is 141, so a small net approach is
    // enough.
    EXPECT_LT(
        glm::length(Vector3(soldier.transform().position().x, 0, soldier.transform().position().z)),
        100 * 1.41f)
        << "it heads for the middle";
}
