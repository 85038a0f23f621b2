// The close-range attacker: reach with its edge included, two hits a second from the first frame
// in reach, the slider clamped by its own range, the muzzle shown only while attacking, a yaw-only
// turn, and the positioned attack sound.

#include "enemies/enemyai.h"

#include "platform/audio/audio_source.h"
#include "platform/ui/slider.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

class Attackers : public EngineTest {
protected:
    Attackers() {
        player = &engine->createObject("Player");
        GameObject& soldier = engine->createObject("Soldier");
        soldier.addComponent<AudioSource>();
        muzzle = &engine->createObject("Muzzle", &soldier.transform());
        health = &engine->createObject("Health").addComponent<Slider>();
        health->maxValue = 100;
        health->value = 100;
        attacker = &soldier.addComponent<enemyai>();
        attacker->enemy = &soldier.transform();
        attacker->damage = 10;
        attacker->mainSlider = health;
        attacker->muzzle = muzzle;
        attacker->enemyattack =
            std::make_shared<AudioClip>("attack", 1, 1000, std::vector<int16_t>(500, 0));
        playerAt(20);  // out of reach to begin with
    }
    void playerAt(float distance) { player->transform().setPosition({0, 0, distance}); }

    GameObject* player = nullptr;
    GameObject* muzzle = nullptr;
    Slider* health = nullptr;
    enemyai* attacker = nullptr;
};

}  // namespace

TEST_F(Attackers, InReachItHitsTwiceASecondFromTheFirstFrame) {
    frames(10);
    EXPECT_FALSE(muzzle->activeSelf()) << "hidden before the first frame and out of reach";
    EXPECT_EQ(health->value, 100);
    playerAt(5);  // exactly the reach: it attacks
    frames(1);
    EXPECT_TRUE(muzzle->activeSelf());
    EXPECT_EQ(health->value, 90) << "the first hit comes at once";
    // then one each time the game time is past the last hit + 0.5 s: every 31 frames of 1/60 s
    engine->runSeconds(1.05);
    EXPECT_EQ(health->value, 70) << "two more in a second";
    playerAt(5.01f);
    frames(1);
    EXPECT_FALSE(muzzle->activeSelf());
    engine->runSeconds(2);
    EXPECT_EQ(health->value, 70);
}

TEST_F(Attackers, TheSliderStopsAtTheBottomOfItsRange) {
    health->value = 15;
    playerAt(1);
    engine->runSeconds(3);
    EXPECT_EQ(health->value, 0);
}

TEST_F(Attackers, TheBodyTurnsTowardThePlayerStayingUpright) {
    player->transform().setPosition({4, 3, 0});  // to the right and above
    engine->runSeconds(2);
    Transform& body = attacker->transform();
    EXPECT_NEAR(body.forward().x, 1, 1e-3f);
    EXPECT_NEAR(body.forward().y, 0, 1e-4f) << "no pitch";
    EXPECT_NEAR(body.up().y, 1, 1e-4f) << "no roll";
}

TEST_F(Attackers, EachHitSoundsFromATemporarySpeakerAndTheSoldierItself) {
    frames(1);
    playerAt(2);
    frames(1);
    GameObject* speaker = engine->find("One shot audio");
    ASSERT_NE(speaker, nullptr);
    auto* source = speaker->getComponent<AudioSource>();
    EXPECT_EQ(source->minDistance, 20);
    EXPECT_FLOAT_EQ(source->volume, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(attacker->gameObject().getComponent<AudioSource>()->isPlaying());
    Ref<GameObject> watched = speaker;
    playerAt(20);
    engine->runSeconds(0.6);  // the clip lasts 0.5 s
    EXPECT_FALSE(watched.get()) << "removed after the clip's length";
}

TEST_F(Attackers, WithoutAPlayerItSaysSoOnceAndDoesNothing) {
    player->setName("Someone");
    frames(30);
    EXPECT_EQ(health->value, 100);
    EXPECT_EQ(log().count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log().contains("has no player"));
}
