// The NPC's gun: its chance to land falls with the distance, it keeps its rate, and each shot
// shows the muzzle flash briefly and plays its sound; what the ray meets first takes the shot.

#include "kits/npc/npc_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"

using namespace kestrel;

namespace {

// Builds a lone shooter with a gun whose settings are fixed here, so each test calls fireAt itself
// and no NPC decides when to shoot.
class NpcAttackTest : public NpcTest {
protected:
    NpcAttack& gun() {
        Engine::Construction construction(*engine);
        GameObject& shooter = engine->createObject("Shooter");
        shooter.transform().setPosition({0, 1, 0});
        shooter.addComponent<AudioSource>();
        auto& attack = shooter.addComponent<NpcAttack>();
        GameObject& flash = engine->createObject("Flash", &shooter.transform());
        // Starts hidden, so finding it active later shows that a shot turned it on.
        flash.setActive(false);
        attack.muzzleFlash = &flash;
        // Full accuracy, so that a shot that fails to land points to an obstacle rather than to
        // chance.
        attack.accuracy = 1;
        // Two shots a second, so the gun is ready again after 0.5 s.
        attack.fireRate = 2;
        attack.fireSound =
            std::make_shared<AudioClip>("rifle", 1, 22050, std::vector<int16_t>(5000, 100));
        construction.finish();
        return attack;
    }
};

}  // namespace

TEST_F(NpcAttackTest, TheChanceToLandFallsWithTheDistance) {
    NpcAttack& attack = gun();
    attack.accuracy = 0.8f;
    attack.accurateRange = 10;
    attack.range = 60;
    struct Case {
        float distance, chance;
    };
    // Full accuracy holds up to accurateRange, then falls linearly to a tenth of it at range: 35
    // is halfway from 10 to 60, giving 0.8 * (1 - 0.9 * 0.5) = 0.44.
    for (Case c : {Case{2, 0.8f}, Case{10, 0.8f}, Case{35, 0.44f}, Case{60, 0.08f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(attack.hitChance(c.distance), c.chance, 1e-4f);
    }
}

TEST_F(NpcAttackTest, EachShotFlashesBrieflyPlaysItsSoundAndKeepsTheRate) {
    NpcAttack& attack = gun();
    playercontroller& target = player({0, 0, 8});
    frames(2);
    GameObject& flash = *attack.muzzleFlash;
    ASSERT_TRUE(attack.fireAt({0, 1, 8}, {}));
    EXPECT_TRUE(flash.activeSelf());
    EXPECT_FALSE(attack.fireAt({0, 1, 8}, {})) << "not ready again before 1 / fireRate";
    EXPECT_EQ(attack.gameObject().getComponent<AudioSource>()->nowPlaying(),
              std::vector<std::string>{"rifle"});
    EXPECT_FLOAT_EQ(damageTaken(target), attack.damage) << "the player takes it as Damage";
    seconds(0.2f);
    EXPECT_FALSE(flash.activeSelf());
    // With the 0.2 s above this makes 0.6 s, past the 0.5 s between shots.
    seconds(0.4f);
    EXPECT_TRUE(attack.fireAt({0, 1, 8}, {}));
    // The refused call in between does not count as a shot.
    EXPECT_EQ(attack.shotsFired(), 2);
}

TEST_F(NpcAttackTest, AWallBetweenTakesTheShot) {
    NpcAttack& attack = gun();
    playercontroller& target = player({0, 0, 8});
    block("Wall", {0, 1, 4}, {4, 3, 0.3f}, false);
    frames(2);
    // True means the gun fired, even though the wall stops the shot halfway to the player.
    ASSERT_TRUE(attack.fireAt({0, 1, 8}, {}));
    EXPECT_FLOAT_EQ(damageTaken(target), 0);
    EXPECT_EQ(attack.shotsLanded(), 0);
}
