// The close-range attackers' strikes reach the player through the slider that stands for his hit
// points: what comes off the slider is damage to him, whether it comes off before or after the
// slider's own frame step, and the slider follows his hit points back up; a player already down
// takes nothing more. In the shipped gameplay scene, chasers that reach a player standing still
// wear his hit points down.

#include "mission/hitpointslider.h"

#include "enemies/enemyai.h"
#include "frontend/mainmenu.h"
#include "mission/gameplayscript.h"
#include "platform/ui/slider.h"
#include "player/playercontroller.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

class Strikes : public EngineTest {
protected:
    void SetUp() override {
        // The slider's object comes first or last in the frame order: a strike lands after the
        // slider's frame step or before it.
        const std::string slider =
            R"({"name": "HitPoints", "components": [{"type": "Slider"},
                {"type": "HitPointSlider", "fields": {"slider": {"ref": "HitPoints"}}}]})";
        const std::string attacker =
            R"({"name": "Raider", "position": [0, 0, 3], "components": [{"type": "enemyai",
                "fields": {"enemy": {"ref": "Raider"}, "damage": 20, "attackDist": 5,
                           "mainSlider": {"ref": "HitPoints"}}}]})";
        const std::string ground =
            R"({"name": "Ground", "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]}, )";
        scenes[0] = R"({"objects": [)" + ground + slider +
                    R"(, {"template": "Player", "name": "Player"}, )" + attacker + "]}";
        scenes[1] = R"({"objects": [)" + ground + attacker +
                    R"(, {"template": "Player", "name": "Player"}, )" + slider + "]}";
    }
    void open(int order) {
        openScene(scenes[order]);
        player = engine->find("Player")->getComponent<playercontroller>();
        ASSERT_NE(player, nullptr);
        player->regen = 0;
        raider = engine->find("Raider");
        raider->getComponent<enemyai>()->setEnabled(false);
        frames(2);
    }
    Slider& slider() { return *engine->find("HitPoints")->getComponent<Slider>(); }

    std::string scenes[2];
    playercontroller* player = nullptr;
    GameObject* raider = nullptr;
};

}  // namespace

TEST_F(Strikes, WhatComesOffTheSliderComesOffThePlayerOnceWhicheverStepsFirst) {
    for (int order : {0, 1}) {
        SCOPED_TRACE(order == 0 ? "the slider steps first" : "the attacker steps first");
        ASSERT_NO_FATAL_FAILURE(open(order));
        EXPECT_EQ(slider().maxValue, player->maxhitpoints);
        EXPECT_EQ(slider().value, 1000);
        raider->getComponent<enemyai>()->setEnabled(true);
        engine->runSeconds(1.2);  // hits at once, then every half second: three
        frames(1);                // the last one taken in the slider's next step
        EXPECT_EQ(player->hitpoints, 940);
        EXPECT_EQ(slider().value, 940);
        raider->getComponent<enemyai>()->setEnabled(false);
        engine->runSeconds(1);
        EXPECT_EQ(player->hitpoints, 940) << "no strike, no damage";
    }
}

TEST_F(Strikes, TheSliderFollowsTheHitPointsUpAndAPlayerDownTakesNoMore) {
    ASSERT_NO_FATAL_FAILURE(open(0));
    player->hitpoints = 500;
    player->HealPlayer(200);
    frames(1);
    EXPECT_EQ(slider().value, 700) << "a heal shows on the slider";
    player->regen = 100;
    engine->runSeconds(0.5);
    // A frame behind at most: the player regenerates after the slider's step.
    EXPECT_GT(slider().value, 700);
    EXPECT_NEAR(slider().value, player->hitpoints, 100.0 / 60 + 0.01) << "and so does regeneration";
    player->regen = 0;
    player->hitpoints = 10;
    raider->getComponent<enemyai>()->setEnabled(true);
    engine->runSeconds(1.2);
    frames(1);
    EXPECT_EQ(player->hitpoints, 0)
        << "a strike of 20 on 10 hit points takes the 10 the slider held";
    EXPECT_EQ(slider().value, 0);
    engine->runSeconds(2);
    EXPECT_EQ(player->hitpoints, 0) << "the slider stops at 0: nothing more comes off";
}

TEST_F(Strikes, ChasersThatReachAPlayerStandingStillInTheGameplaySceneWearHisHitPointsDown) {
    MainMenu::CurrentLevel = 4;  // raiders only: no other enemy shoots
    Status status = engine->openScene("Industrial_map");
    ASSERT_TRUE(status.ok()) << status.message();
    player = engine->find("Player")->getComponent<playercontroller>();
    frames(1);
    engine->findObjectOfType<GameplayScript>()->StartMission();
    engine->runSeconds(20);
    EXPECT_LT(player->hitpoints, 900) << "three chasers strike him for 10 a second each";
    EXPECT_GT(player->hitpoints, 0) << "yet a player has time to fight them";
}
