// The level scripts inside mission groups, through the scene loader: reinforcements at their
// kill counts (once, or again while the count holds), the gun hint once, the sleeping enemy,
// the chase-or-shoot switch with a wall in the way, and bomb points that only the player
// defuses.

#include "enemies/enemyagent.h"
#include "enemies/enemyai.h"
#include "mission/activaotr.h"
#include "mission/gamemanager.h"
#include "mission/mainactivator.h"
#include "mission/reinforcements.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/profile/profile_store.h"
#include "state/maingameinfo.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

class LevelScripts : public EngineTest {
protected:
    bool shown(const char* name) {
        GameObject* o = nullptr;
        engine->forEachObject(
            [&](GameObject& each) {
                if (each.name() == name) o = &each;
            },
            true);
        return o && o->activeSelf();
    }
};

const char* const kReinforcements = R"({"objects": [
    {"name": "A", "active": false}, {"name": "B", "active": false}, {"name": "C", "active": false},
    {"name": "D", "active": false}, {"name": "Hint", "active": false},
    {"name": "Switch", "active": false},
    {"name": "Scripts", "components": [
        {"type": "Level7Enemies", "fields": {"EnemeiesKil": [{"ref": "A"}]}},
        {"type": "level8Control", "fields": {"Enemies": {"ref": "B"}}},
        {"type": "Level9EnableScripts", "fields": {"Group2": {"ref": "C"}}},
        {"type": "level10Enemies", "fields": {"Group2": {"ref": "D"},
            "KnifeGunPenal": {"ref": "Hint"}, "Switchbutn": {"ref": "Switch"}}}]}]})";

}  // namespace

TEST_F(LevelScripts, ReinforcementsComeAtTheirKillCounts) {
    openScene(kReinforcements);
    struct Step {
        int kills;
        bool a, b, c, d;
    };
    // Each row: the kill count, then which groups are shown after a frame (a group hidden by
    // hand before the row is hidden again only where the test says so below).
    const Step steps[] = {{1, false, false, false, false},
                          {2, true, false, false, false},
                          {4, true, true, true, false},
                          {5, true, true, true, true}};
    for (const Step& s : steps) {
        GameManager::EnemiesKill = s.kills;
        frames(1);
        EXPECT_EQ(shown("A"), s.a) << s.kills;
        EXPECT_EQ(shown("B"), s.b) << s.kills;
        EXPECT_EQ(shown("C"), s.c) << s.kills;
        EXPECT_EQ(shown("D"), s.d) << s.kills;
    }
    // Back at 4 kills after the release: level8Control released its group once; the others
    // bring theirs back while their count holds.
    for (const char* name : {"A", "B", "C"})
        engine->find(name)->setActive(false);
    GameManager::EnemiesKill = 4;
    frames(1);
    EXPECT_FALSE(shown("B")) << "released once";
    EXPECT_TRUE(shown("C"));
    EXPECT_FALSE(shown("A"));
    GameManager::EnemiesKill = 2;
    frames(1);
    EXPECT_TRUE(shown("A")) << "brought back in the next frame while the count is 2";
}

TEST_F(LevelScripts, TheGunHintShowsOnceAndOnlyInTheTenthMission) {
    for (int levelnumber : {8, 9}) {
        engine->profile().setInt("Levelnumber", levelnumber);
        GlobalInfo::MainGameInfo::isFired = true;
        openScene(kReinforcements);
        frames(1);
        EXPECT_EQ(shown("Hint"), levelnumber == 9) << levelnumber;
        EXPECT_EQ(shown("Switch"), levelnumber == 9) << levelnumber;
    }
    engine->findObjectOfType<level10Enemies>()->hidpenal();
    EXPECT_FALSE(shown("Hint"));
    frames(2);
    EXPECT_FALSE(shown("Hint")) << "shown once per object life";
}

namespace {

// A chaser with the switch on a floor, asleep when `attackDist` is given (the sleeper wakes
// the switch and the chaser every frame the player is near), a wall between it and the player
// when asked.
std::string chaserScene(float playerZ, bool wall, float attackDist = 0) {
    std::string objects = R"(
    {"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [60, 1, 60], "walkable": true}}]},
    {"name": "Player", "tag": "Player", "position": [0, 1, )" +
                          std::to_string(playerZ) + R"(], "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}}]},
    {"name": "Chaser", "position": [0, 1, 0], "components": [
        {"type": "NavMeshAgent"},
        {"type": "enemyagent", "fields": {"goal": {"ref": "Player"}}},
        {"type": "enemyai", "fields": {"player": {"ref": "Player"}, "muzzle": {"ref": "Chaser/Flash"}}},
        {"type": "activaotr", "fields": {"nv": {"ref": "Chaser"}, "goal": {"ref": "Player"},
            "eg": {"ref": "Chaser"}, "eai": {"ref": "Chaser"}, "attackdistance": 20,
            "muzzle": {"ref": "Chaser/Flash"}, "player": {"ref": "Player"}}})";
    if (attackDist > 0)
        objects += R"(,
        {"type": "mainactivator", "fields": {"attackDist": )" +
                   std::to_string(attackDist) + R"(, "player": {"ref": "Player"},
            "eg": {"ref": "Chaser"}, "ac": {"ref": "Chaser"}}})";
    objects += R"(],
     "children": [{"name": "Flash", "active": false}]})";
    if (wall)
        objects += R"(, {"name": "Wall", "position": [0, 1, 3], "components": [
        {"type": "BoxCollider", "fields": {"size": [6, 3, 0.5]}}]})";
    return R"({"objects": [)" + objects + "]}";
}

}  // namespace

TEST_F(LevelScripts, ASleeperWakesForGoodWhenThePlayerComesNear) {
    openScene(chaserScene(10, false, 5));
    GameObject* chaser = engine->find("Chaser");
    frames(2);
    EXPECT_FALSE(chaser->getComponent<enemyagent>()->enabled());
    EXPECT_FALSE(chaser->getComponent<activaotr>()->enabled());
    engine->find("Player")->transform().setPosition({0, 1, 4.5f});
    frames(1);
    EXPECT_TRUE(chaser->getComponent<activaotr>()->enabled());
    engine->find("Player")->transform().setPosition({0, 1, 30});
    frames(2);
    EXPECT_TRUE(chaser->getComponent<activaotr>()->enabled()) << "nothing puts it back to sleep";
}

TEST_F(LevelScripts, TheSwitchShootsWithinTwelveEvenThroughAWallAndChasesBeyond) {
    struct Case {
        float playerZ;
        bool wall;
        bool shoots;
    };
    for (Case c : {Case{10, true, true}, Case{10, false, true}, Case{16, true, false},
                   Case{16, false, true}, Case{25, false, false}}) {
        openScene(chaserScene(c.playerZ, c.wall));
        frames(2);
        GameObject* chaser = engine->find("Chaser");
        SCOPED_TRACE("player at " + std::to_string(c.playerZ) + (c.wall ? " behind a wall" : ""));
        EXPECT_EQ(chaser->getComponent<enemyai>()->enabled(), c.shoots);
        EXPECT_EQ(chaser->getComponent<NavMeshAgent>()->enabled(), !c.shoots);
        EXPECT_EQ(chaser->getComponent<enemyagent>()->enabled(), !c.shoots);
        EXPECT_EQ(shown("Flash"), c.shoots);
    }
}

TEST_F(LevelScripts, OnlyThePlayerDefusesABombPoint) {
    openScene(R"({"objects": [
        {"name": "Beacon"},
        {"name": "Bomb", "position": [0, 1, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}},
            {"type": "obj_trigger1", "fields": {"check_points": {"ref": "Beacon"}}}]},
        {"name": "Enemy", "tag": "Enemy", "position": [0, 1, 6], "components": [
            {"type": "CapsuleCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true}}]},
        {"name": "Player", "tag": "Player", "position": [6, 1, 0], "components": [
            {"type": "CapsuleCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true}}]}]})");
    frames(2);
    engine->find("Enemy")->transform().setPosition({0, 1, 0});
    frames(3);
    EXPECT_EQ(GameManager::BoCount, 0);
    EXPECT_NE(engine->find("Bomb"), nullptr);
    engine->find("Enemy")->transform().setPosition({0, 1, 6});
    engine->find("Player")->transform().setPosition({0, 1, 0});
    frames(3);
    EXPECT_EQ(GameManager::BoCount, 1);
    EXPECT_EQ(engine->find("Bomb"), nullptr) << "a point counts once";
    EXPECT_FALSE(shown("Beacon"));
}
