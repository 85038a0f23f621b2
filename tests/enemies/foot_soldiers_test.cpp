// The simple soldiers and the self-removing effect: idle and run animations, a chaser walking to
// its goal, the agent fetched by policeai, and AutoDestruct's game-time countdown.

#include "enemies/autodestruct.h"
#include "enemies/enemy.h"
#include "enemies/enemyagent.h"
#include "enemies/policeai.h"
#include "platform/animation/clip_player.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/navigation/navigation_world.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

AnimationClipRef clipOf(const char* name) {
    return std::make_shared<AnimationClip>(name, 1.0f, WrapMode::Loop);
}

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
    frames(300);
    EXPECT_LT(glm::distance(body.transform().position(), Vector3(8, 0, 8)), 0.3f);
    EXPECT_TRUE(playerOf(body).isPlaying("Run"));
    goal.transform().setPosition({-8, 0, 8});
    frames(300);
    EXPECT_LT(glm::distance(body.transform().position(), Vector3(-8, 0, 8)), 0.3f)
        << "follows a goal that moves";
    engine->subsystem<NavigationWorld>().removeSource(ground);
}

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
    EXPECT_EQ(police.agent.get(), nullptr);
    frames(1);
    EXPECT_EQ(police.agent.get(), &agent);
}

TEST_F(FootSoldiers, AutoDestructCountsGameTimeFromItsFirstFrame) {
    GameObject& flash = engine->createObject("Flash");
    flash.addComponent<AutoDestruct>();  // the default 3 s
    Ref<GameObject> watched = &flash;
    frames(1);  // its first frame: the countdown starts
    engine->runSeconds(1);
    engine->time().setTimeScale(0);
    engine->runSeconds(10);
    EXPECT_TRUE(watched.get()) << "paused: the countdown holds";
    engine->time().setTimeScale(1);
    engine->runSeconds(1.9);
    EXPECT_TRUE(watched.get());
    engine->runSeconds(0.2);
    EXPECT_FALSE(watched.get()) << "gone 3 s of game time after it started";
}
