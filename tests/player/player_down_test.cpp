// Beating the player: soldiers of the NPC kit shoot the real player template down to 0 hit
// points, after which no held control does anything and nothing shows a negative count; a
// range says "you are down" and starts again 3 s later; a nearly dead player opens the mission
// controller's continue offer, when a mission controller is there.

#include <algorithm>
#include <string>

#include "kits/npc/npc_attack.h"
#include "kits/weapons/camera_look.h"
#include "mission/playercontroll.h"
#include "platform/ui/text.h"
#include "player/template_player_fixture.h"

using namespace kestrel;

namespace {

class PlayerDown : public TemplatePlayerTest {
protected:
    // Every control the player has, one after another, each held (or pushed all the way) for a
    // second: firing, reloading, throwing, striking and changing weapon; looking; walking,
    // strafing, running, jumping and crouching. Returns whether the knife or a grenade showed.
    bool tryEveryControl() {
        const auto second = ScriptedInput::For::seconds(1);
        long frame = engine->time().frameCount() + 1;
        const long step = 70;  // frames a control is given, a little over its second
        for (const char* button :
             {"Fire1", "Reload", "ThrowGrenade", "Melee", "CycleWeapons", "Aim", "Jump", "Crouch"})
            script->hold(ScriptedInput::At::frame(frame += step), second, button);
        script->axis(ScriptedInput::At::frame(frame += step), "CycleWeapons", -1, second);
        script->motion(ScriptedInput::At::frame(frame += step), "Mouse X", 1, second);
        script->motion(ScriptedInput::At::frame(frame += step), "Mouse Y", 1, second);
        script->axis(ScriptedInput::At::frame(frame += step), "Horizontal", 1, second);
        script->axis(ScriptedInput::At::frame(frame += step), "Vertical", 1, second);
        script->hold(ScriptedInput::At::frame(frame), second, "Fire2");
        bool struckOrThrew = false;
        GameObject& knife = player->transform().find("Look/Main Camera/Knife")->gameObject();
        while (engine->time().frameCount() < frame + step) {
            frames(1);
            struckOrThrew = struckOrThrew || knife.activeSelf() || engine->find("Grenade");
        }
        return struckOrThrew;
    }
    std::string text(const char* path) const {
        return engine->find(path)->getComponent<Text>()->text;
    }
};

}  // namespace

TEST_F(PlayerDown, SoldiersShootThePlayerDownAndThenNoControlDoesAnything) {
    // Three soldiers 8 m in front of the player, on a walkable floor, facing it.
    openScene(R"({"name": "Ambush", "objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40], "walkable": true}}]},
        {"template": "Soldier", "name": "Soldier 0", "position": [-2, 0, 8], "rotation": [0, 180, 0]},
        {"template": "Soldier", "name": "Soldier 1", "position": [0, 0, 8], "rotation": [0, 180, 0]},
        {"template": "Soldier", "name": "Soldier 2", "position": [2, 0, 8], "rotation": [0, 180, 0]},
        {"template": "Player", "name": "Player", "position": [0, 0.05, 0]},
        {"name": "HUD", "children": [{"name": "Health", "components": [{"type": "Text"}]}]}]})");
    ASSERT_NO_FATAL_FAILURE(findPlayer());
    player->hitpoints = 300;  // a shorter fight than from the full 1000
    player->healthtext = engine->find("HUD/Health")->getComponent<Text>();
    EXPECT_LT(player->regen, 10) << "the shipped template regenerates slower than fire hurts";
    ASSERT_GT(selector->grenade, 0) << "the template brings grenades, so a throw would show";
    // A few shots first, so that a reload would show in the clip.
    engine->runSeconds(1);
    hold("Fire1", 0.3);
    engine->runSeconds(0.5);
    ASSERT_LT(rifle().currentammo, rifle().clipSize);

    const float before = player->hitpoints;
    float lowest = before;
    while (!player->isDown() && engine->time().time() < 60) {
        frames(1);
        lowest = std::min(lowest, player->hitpoints);
    }
    ASSERT_TRUE(player->isDown()) << "300 hit points last under a minute of three soldiers' fire";
    int landed = 0;
    for (const char* name : {"Soldier 0", "Soldier 1", "Soldier 2"})
        landed += engine->find(name)->getComponent<NpcAttack>()->shotsLanded();
    EXPECT_GE(float(landed) * 8, before) << "their shots did it";

    // Let any sequence started before the fall finish (the weapon change takes 0.5 s).
    frames(60);
    const Vector3 position = player->transform().position();
    const Vector3 facing = player->transform().forward();
    const float pitch = player->gameObject().getComponentInChildren<CameraLook>()->pitch();
    const int clip = rifle().currentammo, reserve = rifle().ammo;
    const int grenades = selector->grenade, weapon = selector->currentWeapon;
    EXPECT_FALSE(tryEveryControl()) << "no knife, no grenade";

    EXPECT_LT(glm::distance(player->transform().position(), position), 0.01f) << "no step, no jump";
    EXPECT_GT(glm::dot(player->transform().forward(), facing), 0.9999f) << "no turn";
    EXPECT_FLOAT_EQ(player->gameObject().getComponentInChildren<CameraLook>()->pitch(), pitch)
        << "no look up";
    EXPECT_EQ(rifle().currentammo, clip) << "no shot";
    EXPECT_EQ(rifle().ammo, reserve) << "no reload";
    EXPECT_EQ(selector->grenade, grenades) << "no grenade";
    EXPECT_EQ(selector->currentWeapon, weapon) << "no weapon change";
    EXPECT_FALSE(player->running);
    EXPECT_LE(player->hitpoints, 0) << "a player who is down does not regenerate";
    EXPECT_EQ(text("HUD/Health"), "0") << "the count may run below 0; the text never does";
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

TEST_F(PlayerDown, ARangeSaysSoAndStartsAgainThreeSecondsLater) {
    ASSERT_TRUE(engine->openScene("Player Yard").ok());
    ASSERT_NO_FATAL_FAILURE(findPlayer());
    frames(30);
    EXPECT_EQ(text("Down notice/Line"), "");
    player->Damage(5000);  // a blast far beyond the player's hit points
    frames(2);
    EXPECT_EQ(text("Down notice/Line"), "you are down");
    EXPECT_EQ(text("Player/PlayerHUD/Health/Value"), "0");

    engine->runSeconds(2.8);
    EXPECT_EQ(engine->findObjectOfType<playercontroller>(), player) << "not before 3 s";
    engine->runSeconds(0.4);
    auto* fresh = engine->findObjectOfType<playercontroller>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, player) << "the yard was loaded again";
    EXPECT_EQ(engine->activeScene()->name(), "Player Yard");
    EXPECT_FALSE(fresh->isDown());
    EXPECT_EQ(text("Down notice/Line"), "");
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

TEST_F(PlayerDown, TenHitPointsOrFewerOpenTheMissionControllersContinueOffer) {
    // The controller is off, so its own frame steps (which open the offer below 15) leave the
    // player's call to show it alone.
    openScene(R"({"name": "Mission", "objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
        {"name": "Mission", "components": [{"type": "PlayerControll", "enabled": false,
         "fields": {"ExtraHealthPenal": {"ref": "Offer"}}}]},
        {"name": "Offer", "active": false},
        {"template": "Player", "name": "Player", "position": [0, 0.05, 0]}]})");
    ASSERT_NO_FATAL_FAILURE(findPlayer());
    player->regen = 0;
    player->hitpoints = 11;
    GameObject* offer = engine->find("Offer");  // null while hidden
    EXPECT_EQ(offer, nullptr);
    frames(5);
    EXPECT_EQ(engine->find("Offer"), nullptr) << "11 hit points: not yet";
    player->hitpoints = 10;
    frames(1);
    ASSERT_NE(engine->find("Offer"), nullptr) << "10 hit points open it";
    EXPECT_EQ(PlayerControll::Instance(), engine->findObjectOfType<PlayerControll>());
}

TEST_F(PlayerDown, WithoutAMissionControllerANearlyDeadPlayerGoesOn) {
    openScene(R"({"name": "Range", "objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
        {"template": "Player", "name": "Player", "position": [0, 0.05, 0]}]})");
    ASSERT_NO_FATAL_FAILURE(findPlayer());
    player->regen = 0;
    player->hitpoints = 5;
    frames(1);
    EXPECT_EQ(PlayerControll::Instance(), nullptr);
    script->axis(next(), "Vertical", 1, ScriptedInput::For::seconds(1));
    engine->runSeconds(1);
    EXPECT_GT(player->transform().position().z, 2) << "5 hit points: still on its feet";
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}
