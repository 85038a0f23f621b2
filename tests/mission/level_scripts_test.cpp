// The missions' own scripts in scenes opened through the loader: reinforcements at a kill count
// (once, or again in every frame while the count holds), the tenth mission's gun hint, sleeping
// enemies woken by the player's approach, the chase-or-shoot switch with and without a wall in
// the way, bomb points reached by the real player (and not by an enemy's body), and the
// tutorial's three steps on game time; and a sleeping raider that the real player wakes, is
// chased and shot at by, and kills (the scripts in the shipped scene: industrial_map_test.cpp).

#include <string>

#include "enemies/characterdamage.h"
#include "enemies/enemyagent.h"
#include "enemies/enemyai.h"
#include "kits/markers/objective_marker.h"
#include "mission/activaotr.h"
#include "mission/level10enemies.h"
#include "mission/mainactivator.h"
#include "platform/core/messages.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/profile/profile_store.h"
#include "player/template_player_fixture.h"
#include "state/gamemanager.h"
#include "state/maingameinfo.h"

using namespace kestrel;

namespace {

// An object of the open scene by its path, hidden or not (the engine's find sees shown ones only).
GameObject* lookUp(Engine& engine, std::string_view path) {
    const std::string_view rootName = path.substr(0, path.find('/'));
    for (GameObject* root : engine.activeScene()->roots()) {
        if (root->name() != rootName) continue;
        if (rootName.size() == path.size()) return root;
        Transform* node = root->transform().find(path.substr(rootName.size() + 1));
        if (node) return &node->gameObject();
    }
    return nullptr;
}

class LevelScripts : public EngineTest {
protected:
    GameObject& object(const char* path) {
        GameObject* found = lookUp(*engine, path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    bool shown(const char* path) { return object(path).activeInHierarchy(); }
};

struct Reinforcement {
    const char* type;   // the script
    const char* field;  // its reinforcement reference
    bool list;          // the field is a list of objects
    int count;          // the kill count that brings them
    bool once;          // released once for the script's life, or in every frame at the count
};

}  // namespace

TEST_F(LevelScripts, ReinforcementsComeAtTheirKillCountOnceOrWhileTheCountHolds) {
    for (Reinforcement c : {Reinforcement{"Level7Enemies", "EnemeiesKil", true, 2, false},
                            {"level8Control", "Enemies", false, 4, true},
                            {"Level9EnableScripts", "Group2", false, 4, false},
                            {"level10Enemies", "Group2", false, 5, false}}) {
        SCOPED_TRACE(c.type);
        GameManager::EnemiesKill = 0;
        const std::string group =
            c.list ? R"([{"ref": "Group/Wave"}])" : R"({"ref": "Group/Wave"})";
        openScene(std::string(R"({"name": "Reinforcements", "objects": [
            {"name": "Group", "components": [{"type": ")") +
                  c.type + R"(", "fields": {")" + c.field + R"(": )" + group + R"(}}],
             "children": [{"name": "Wave", "active": false}]}]})");
        for (int kills : {c.count - 1, c.count + 1}) {
            GameManager::EnemiesKill = kills;
            frames(2);
            EXPECT_FALSE(shown("Group/Wave")) << kills << " kills";
        }
        GameManager::EnemiesKill = c.count;
        frames(1);
        EXPECT_TRUE(shown("Group/Wave")) << "at " << c.count << " kills";
        // Other code hides the wave while the count still holds.
        object("Group/Wave").setActive(false);
        frames(1);
        EXPECT_EQ(shown("Group/Wave"), !c.once) << "the frame after it was hidden";
        // A kill more: the count no longer holds, and nothing brings the wave back.
        object("Group/Wave").setActive(false);
        GameManager::EnemiesKill = c.count + 1;
        frames(2);
        EXPECT_FALSE(shown("Group/Wave"));
    }
}

TEST_F(LevelScripts, TheReinforcementOfTheEighthMissionComesOncePerLoad) {
    const char* scene = R"({"name": "Eighth", "objects": [
        {"name": "Group", "components": [{"type": "level8Control", "fields": {
            "Enemies": {"ref": "Group/Wave"}}}],
         "children": [{"name": "Wave", "active": false}]}]})";
    openScene(scene);
    GameManager::EnemiesKill = 4;
    frames(1);
    object("Group/Wave").setActive(false);
    GameManager::EnemiesKill = 5;
    frames(1);
    GameManager::EnemiesKill =
        4;  // a count that only grows never comes back; the rule holds anyway
    frames(1);
    EXPECT_FALSE(shown("Group/Wave"));
    openScene(scene);  // a restart reloads the scene, which arms it again
    frames(1);
    EXPECT_TRUE(shown("Group/Wave"));
}

namespace {
struct GunHint {
    int levelNumber;
    bool fired;
    bool shows;
};
}  // namespace

TEST_F(LevelScripts, TheGunHintShowsOnceAndOnlyInTheTenthMissionAfterTheShot) {
    for (GunHint c : {GunHint{9, true, true},
                      {9, false, false},
                      {8, true, false},
                      {47, true, false},
                      {0, true, false}}) {
        SCOPED_TRACE("Levelnumber " + std::to_string(c.levelNumber) +
                     (c.fired ? ", fired" : ", not fired"));
        engine->profile().setInt("Levelnumber", c.levelNumber);
        GlobalInfo::MainGameInfo::isFired = c.fired;
        openScene(R"({"name": "Tenth", "objects": [
            {"name": "Group", "components": [{"type": "level10Enemies", "fields": {
                "KnifeGunPenal": {"ref": "HUD/Hint"}, "Switchbutn": {"ref": "HUD/Switch"},
                "Group2": {"ref": "Group/Wave"}}}],
             "children": [{"name": "Wave", "active": false}]},
            {"name": "HUD", "children": [
                {"name": "Hint", "active": false}, {"name": "Switch", "active": false}]}]})");
        frames(1);
        EXPECT_EQ(shown("HUD/Hint"), c.shows);
        EXPECT_EQ(shown("HUD/Switch"), c.shows);
        if (!c.shows) continue;
        // Its close control hides the panel; the switch button stays for the player to use.
        engine->find("Group")->getComponent<level10Enemies>()->hidpenal();
        frames(3);
        EXPECT_FALSE(shown("HUD/Hint")) << "shown once for the script's life";
        EXPECT_TRUE(shown("HUD/Switch"));
    }
}

TEST_F(LevelScripts, ASleepingEnemyWakesWhenThePlayerComesWithinReachAndStaysAwake) {
    openScene(R"({"name": "Sleepers", "objects": [
        {"name": "Player", "tag": "Player", "position": [0, 0, -5.01]},
        {"name": "Sleeper", "components": [
            {"type": "NavMeshAgent"},
            {"type": "enemyagent", "fields": {"goal": {"ref": "Player"}}},
            {"type": "activaotr", "fields": {"nv": {"ref": "Sleeper"}, "goal": {"ref": "Player"},
                                             "eg": {"ref": "Sleeper"}, "player": {"ref": "Player"},
                                             "attackdistance": 10}},
            {"type": "mainactivator", "fields": {"player": {"ref": "Player"},
                                                 "eg": {"ref": "Sleeper"}, "ac": {"ref": "Sleeper"}}}]}]})");
    GameObject& sleeper = object("Sleeper");
    frames(3);
    EXPECT_FALSE(sleeper.getComponent<enemyagent>()->enabled()) << "asleep before the first frame";
    EXPECT_FALSE(sleeper.getComponent<activaotr>()->enabled());
    object("Player").transform().setPosition({0, 0, -5});  // the default reach of 5, edge included
    frames(1);
    EXPECT_TRUE(sleeper.getComponent<enemyagent>()->enabled());
    EXPECT_TRUE(sleeper.getComponent<activaotr>()->enabled());
    object("Player").transform().setPosition({0, 0, -50});
    frames(3);
    EXPECT_TRUE(sleeper.getComponent<activaotr>()->enabled()) << "nothing puts it back to sleep";
}

namespace {
struct ChaseOrShoot {
    const char* what;
    bool wall;           // a wall between the enemy and the player
    bool playerBody;     // the player has a collider the ray can meet
    float distance;      // from the enemy's agent to its goal, the player
    int attackdistance;  // the reach of its shot at a player in sight
    bool shoots;
};
}  // namespace

TEST_F(LevelScripts, TheSwitchShootsWithinTwelveWhateverTheRayMeetsAndAtThePlayerInSight) {
    for (ChaseOrShoot c : {
             ChaseOrShoot{"in sight, within its reach", false, true, 20, 25, true},
             {"in sight, beyond its reach", false, true, 20, 15, false},
             {"behind a wall, within 12", true, true, 10, 0, true},
             {"behind a wall, at exactly 12", true, true, 12, 0, true},
             {"behind a wall, beyond 12 though within its reach", true, true, 20, 25, false},
             {"nothing to meet, however near", false, false, 5, 25, false},
         }) {
        SCOPED_TRACE(c.what);
        const std::string body =
            c.playerBody
                ? R"(, "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 1]}}])"
                : "";
        const std::string wall = c.wall ? R"({"name": "Wall", "position": [0, 1, 3],
                       "components": [{"type": "BoxCollider", "fields": {"size": [6, 4, 0.5]}}]},)"
                                        : "";
        openScene(R"({"name": "Switch", "objects": [)" + wall +
                  R"({"name": "Player", "tag": "Player", "position": [0, 1, )" +
                  std::to_string(c.distance) + "]" + body + R"(},
            {"name": "Enemy", "position": [0, 1, 0], "components": [
                {"type": "NavMeshAgent"},
                {"type": "enemyagent", "fields": {"goal": {"ref": "Player"}}},
                {"type": "enemyai", "fields": {"enemy": {"ref": "Enemy"}}},
                {"type": "activaotr", "fields": {
                    "nv": {"ref": "Enemy"}, "goal": {"ref": "Player"}, "eg": {"ref": "Enemy"},
                    "eai": {"ref": "Enemy"}, "muzzle": {"ref": "Enemy/Flash"},
                    "player": {"ref": "Player"}, "attackdistance": )" +
                  std::to_string(c.attackdistance) + R"(}}],
             "children": [{"name": "Flash", "active": false}]}]})");
        frames(2);
        GameObject& enemy = object("Enemy");
        EXPECT_EQ(enemy.getComponent<activaotr>()->shooting(), c.shoots);
        EXPECT_EQ(enemy.getComponent<NavMeshAgent>()->enabled(), !c.shoots);
        EXPECT_EQ(enemy.getComponent<enemyagent>()->enabled(), !c.shoots);
        EXPECT_EQ(enemy.getComponent<enemyai>()->enabled(), c.shoots);
        EXPECT_EQ(shown("Enemy/Flash"), c.shoots);
    }
}

TEST_F(LevelScripts, TheTutorialStepsFollowEachOtherAFifthOfAGameSecondApart) {
    openScene(R"({"name": "Tutorial", "objects": [
        {"name": "Tutorial", "components": [{"type": "LevelTutorialController", "fields": {
            "swipePanel": {"ref": "Tutorial/Swipe"}, "_zoompanel": {"ref": "Tutorial/Zoom"},
            "_firePanel": {"ref": "Tutorial/Fire"}}}],
         "children": [{"name": "Swipe"}, {"name": "Zoom", "active": false},
                      {"name": "Fire", "active": false}]}]})");
    frames(1);
    auto call = [&](const char* operation) {
        ASSERT_EQ(sendMessage(*engine->find("Tutorial"), operation), 1);
    };
    struct Step {
        const char* operation;  // what the step's control calls, or "" to let time pass
        double seconds;         // game time then run
        bool swipe, zoom, fire;
    };
    for (Step s : {Step{"startSwiping", 0.1, false, false, false},
                   {"", 0.15, false, true, false},
                   {"hideZoomPanel", 0.1, false, false, false},
                   {"", 0.15, false, false, true},
                   {"hidefirePanel", 1, false, false, false}}) {
        SCOPED_TRACE(*s.operation ? s.operation : "waiting");
        if (*s.operation) call(s.operation);
        engine->runSeconds(s.seconds);
        EXPECT_EQ(shown("Tutorial/Swipe"), s.swipe);
        EXPECT_EQ(shown("Tutorial/Zoom"), s.zoom);
        EXPECT_EQ(shown("Tutorial/Fire"), s.fire);
    }
}

TEST_F(LevelScripts, TheTutorialsStepsWaitWhileTheGameIsPaused) {
    openScene(R"({"name": "Tutorial", "objects": [
        {"name": "Tutorial", "components": [{"type": "LevelTutorialController", "fields": {
            "swipePanel": {"ref": "Tutorial/Swipe"}, "_zoompanel": {"ref": "Tutorial/Zoom"}}}],
         "children": [{"name": "Swipe"}, {"name": "Zoom", "active": false}]}]})");
    frames(1);
    ASSERT_EQ(sendMessage(*engine->find("Tutorial"), "startSwiping"), 1);
    engine->time().setTimeScale(0);
    engine->runSeconds(2);
    EXPECT_FALSE(shown("Tutorial/Zoom"));
    engine->time().setTimeScale(1);
    engine->runSeconds(0.3);
    EXPECT_TRUE(shown("Tutorial/Zoom"));
}

namespace {

// Bomb points reached by the real player template, walking.
class BombPoints : public TemplatePlayerTest {
protected:
    void open(const std::string& extra = "") {
        openScene(R"({"name": "Bombs", "objects": [
            {"name": "Ground", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40], "walkable": true}}]},
            {"template": "Player", "name": "Player", "position": [0, 0.05, 0]},
            {"name": "Checkpoints", "children": [{"name": "Beacon"}]},
            {"name": "Bomb", "position": [0, 1, 4], "components": [
                {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}},
                {"type": "obj_trigger1", "fields": {
                    "check_points": {"ref": "Checkpoints"}, "hud": {"ref": "HUD/Marker"},
                    "tpx": {"ref": "HUD/Tip"}, "bgImage": {"ref": "HUD/Defused"}}}]},
            {"name": "HUD", "children": [
                {"name": "Marker", "components": [{"type": "ObjectiveMarker", "fields": {
                    "target": {"ref": "Bomb"}, "camera": {"ref": "Player/Look/Main Camera"}}}]},
                {"name": "Tip"}, {"name": "Defused", "active": false}]})" +
                  extra + "]}");
        ASSERT_NO_FATAL_FAILURE(findPlayer());
    }
    ObjectiveMarker& marker() {
        return *engine->find("HUD/Marker")->getComponent<ObjectiveMarker>();
    }
};

}  // namespace

TEST_F(BombPoints, ThePlayerWalkingIntoABombPointCountsItOnceAndPutsItsMarkerAway) {
    ASSERT_NO_FATAL_FAILURE(open());
    frames(2);
    EXPECT_TRUE(marker().drawn());
    EXPECT_GT(marker().placement().distance, 3);
    script->axis(next(), "Vertical", 1, ScriptedInput::For::seconds(4));
    engine->runSeconds(4.5);
    EXPECT_GT(position().z, 4) << "the player walked through the point";
    EXPECT_EQ(GameManager::BoCount, 1);
    EXPECT_EQ(engine->find("Bomb"), nullptr) << "the point removed itself";
    EXPECT_FALSE(marker().shown);
    EXPECT_FALSE(marker().drawn());
    EXPECT_EQ(engine->find("Checkpoints"), nullptr) << "its check-point group is hidden";
    EXPECT_TRUE(engine->find("HUD/Defused"));
    // Walking back through where it stood counts nothing more.
    script->axis(next(), "Vertical", -1, ScriptedInput::For::seconds(3));
    engine->runSeconds(3.5);
    EXPECT_EQ(GameManager::BoCount, 1);
}

TEST_F(BombPoints, AnEnemysBodyInABombPointChangesNothing) {
    // A soldier of the NPC kit stands in the point: its body parts are bodies of their own.
    ASSERT_NO_FATAL_FAILURE(
        open(R"(, {"template": "Soldier", "name": "Soldier", "position": [0, 0, 4]})"));
    engine->runSeconds(2);
    EXPECT_EQ(GameManager::BoCount, 0);
    EXPECT_NE(engine->find("Bomb"), nullptr);
    EXPECT_TRUE(marker().shown);
    EXPECT_NE(engine->find("Checkpoints"), nullptr);
    EXPECT_EQ(engine->find("HUD/Defused"), nullptr);
}

TEST_F(BombPoints, TheTipControlHidesItsTip) {
    ASSERT_NO_FATAL_FAILURE(open());
    frames(1);
    ASSERT_EQ(sendMessage(*engine->find("Bomb"), "hide_tpx"), 1);
    EXPECT_EQ(engine->find("HUD/Tip"), nullptr);
}

namespace {

// The real player walks up to a sleeping raider, the missions' foot soldier, on open ground.
class SleeperYard : public TemplatePlayerTest {
protected:
    void open() {
        openScene(R"({"name": "Sleeper Yard", "objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "Ground", "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "fields": {"size": [60, 1, 60], "walkable": true}}]},
            {"template": "Player", "name": "Player", "position": [0, 0.05, 0]},
            {"template": "Raider", "name": "Sleeper", "position": [0, 0, 30],
             "rotation": [0, 180, 0], "set": [
                {"type": "enemyagent", "fields": {"goal": {"ref": "Player"}}},
                {"type": "enemyai", "fields": {"player": {"ref": "Player"}}},
                {"type": "activaotr", "enabled": false,
                 "fields": {"goal": {"ref": "Player"}, "player": {"ref": "Player"}}},
                {"type": "mainactivator", "enabled": true,
                 "fields": {"player": {"ref": "Player"}, "attackDist": 25.0}}]}]})");
        ASSERT_NO_FATAL_FAILURE(findPlayer());
        sleeper = engine->find("Sleeper");
        ASSERT_NE(sleeper, nullptr);
    }
    GameObject* sleeper = nullptr;
};

}  // namespace

TEST_F(SleeperYard, TheSoldierWakesAsThePlayerNearsChasesShootsAndFallsOnlyToThePlayersFire) {
    for (bool fires : {true, false}) {
        SCOPED_TRACE(fires ? "the player fires" : "the player only walks");
        GameManager::EnemiesKill = 0;
        ASSERT_NO_FATAL_FAILURE(open());
        const Vector3 start = sleeper->transform().position();
        engine->runSeconds(1);
        EXPECT_FALSE(sleeper->getComponent<enemyagent>()->enabled()) << "asleep at 30 m";
        EXPECT_EQ(sleeper->transform().position(), start);

        // Toward it: within 25 m it wakes and comes on, not shooting from beyond 20 m.
        script->axis(next(), "Vertical", 1, ScriptedInput::For::seconds(1.5));
        engine->runSeconds(1.7);
        ASSERT_LT(glm::distance(position(), start), 25.0f);
        EXPECT_TRUE(sleeper->getComponent<activaotr>()->enabled()) << "woken";
        engine->runSeconds(0.5);
        EXPECT_LT(sleeper->transform().position().z, start.z - 0.5f) << "it chases";
        EXPECT_FALSE(sleeper->getComponent<activaotr>()->shooting());
        engine->runSeconds(3);
        EXPECT_TRUE(sleeper->getComponent<activaotr>()->shooting()) << "near, and in sight";
        EXPECT_TRUE(engine->find("Sleeper/Chest/Gun/MuzzleFlash"));

        if (fires) {
            // The eye is level with the soldier's head: aim down at its chest, as a player does.
            script->motion(next(), "Mouse Y", -0.5f, ScriptedInput::For::frames(1));
            frames(1);
            hold("Fire1", 4);
        }
        engine->runSeconds(4.5);
        EXPECT_EQ(GameManager::EnemiesKill, fires ? 1 : 0);
    }
}
