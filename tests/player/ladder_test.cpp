// Ladders with the real player template: a reload cut short by climbing leaves the gun ready
// once the player is off the ladder; the Player Yard's ladder is climbed by walking into it, and
// forward at the top steps off onto the tower.

#include <algorithm>

#include "player/template_player_fixture.h"

using namespace kestrel;

namespace {

class Ladders : public TemplatePlayerTest {
protected:
    void stick(float vertical, double seconds) {
        script->axis(next(), "Vertical", vertical, ScriptedInput::For::seconds(seconds));
    }
};

}  // namespace

TEST_F(Ladders, AReloadCutShortByALadderLeavesTheGunReady) {
    // A wall 3 m ahead with the ladder volume in front of it, facing the player.
    openScene(R"({"name": "Wall", "objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
        {"name": "Wall", "position": [0, 4, 3.2],
         "components": [{"type": "BoxCollider", "fields": {"size": [3, 8, 0.4]}}]},
        {"template": "Ladder", "name": "Ladder", "position": [0, 3, 2.4], "rotation": [0, 180, 0]},
        {"template": "Player", "name": "Player", "position": [0, 0.05, 0]}]})");
    ASSERT_NO_FATAL_FAILURE(findPlayer());
    engine->runSeconds(1.2);  // the rifle is in hand
    hold("Fire1", 0.3);
    engine->runSeconds(0.5);
    const int clip = rifle().currentammo, reserve = rifle().ammo;
    ASSERT_LT(clip, rifle().clipSize);

    hold("Reload", 0.05);
    engine->runSeconds(0.3);
    ASSERT_TRUE(rifle().reloading());
    stick(1, 1.5);  // into the ladder and up it, well inside the 2 s reload
    engine->runSeconds(1.5);
    ASSERT_TRUE(player->climbladder);
    ASSERT_GT(position().y, 1) << "walked into the ladder and climbed";
    EXPECT_FALSE(selector->Weapons[0]->gameObject().activeSelf()) << "the gun is put away";
    EXPECT_FALSE(rifle().reloading()) << "climbing called the reload off";
    EXPECT_TRUE(selector->canswitch);

    stick(-1, 3);  // down the ladder and back off it
    engine->runSeconds(3.5);
    ASSERT_FALSE(player->climbladder);
    ASSERT_LT(position().y, 0.2f);
    ASSERT_TRUE(selector->Weapons[0]->gameObject().activeSelf()) << "the gun is back in hand";
    EXPECT_EQ(rifle().currentammo, clip) << "the cut reload took nothing from the reserve";
    EXPECT_EQ(rifle().ammo, reserve);

    hold("Fire1", 0.3);
    engine->runSeconds(0.5);
    EXPECT_LT(rifle().currentammo, clip) << "it fires";
    hold("Reload", 0.05);
    engine->runSeconds(2.3);
    EXPECT_EQ(rifle().currentammo, rifle().clipSize) << "it reloads";
    EXPECT_LT(rifle().ammo, reserve);
    script->press(next(), "CycleWeapons");
    engine->runSeconds(0.7);
    EXPECT_EQ(selector->currentWeapon, 15) << "and the weapons change";
    EXPECT_TRUE(selector->Weapons[15]->gameObject().activeSelf());
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

TEST_F(Ladders, ThePlayerYardLadderIsClimbedByWalkingIntoIt) {
    ASSERT_TRUE(engine->openScene("Player Yard").ok());
    ASSERT_NO_FATAL_FAILURE(findPlayer());
    // The ladder stands on the tower's south face (z 4.5, top at 6): the player starts 3 m
    // south of it, facing north, and only walks forward.
    const Transform& ladder = engine->find("Ladder")->transform();
    player->transform().setPosition({ladder.position().x, 0.05f, ladder.position().z - 3});
    frames(2);
    stick(1, 4);  // 3 m to the ladder, 6 m up it at 2 m/s, and a step onto the top
    float highest = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        frames(1);
        highest = std::max(highest, position().y);
    }
    EXPECT_GT(highest, 5.9f) << "up to the top";
    EXPECT_NEAR(position().y, 6, 0.2f) << "standing on the tower";
    EXPECT_GT(position().z, 4.8f) << "stepped off the ladder onto the tower's top";
    EXPECT_LT(position().z, 7.5f);
    EXPECT_FALSE(player->climbladder);
    EXPECT_GT(player->transform().forward().z, 0.9f) << "facing the tower";
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}
