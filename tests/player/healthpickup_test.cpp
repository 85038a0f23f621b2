// Health packs met by the walking player, the fixed roll of bulletRotation and the named
// receivers of the slow-motion bullet.

#include "player/healthpickup.h"

#include <memory>
#include <string>

#include "platform/audio/headless_audio.h"
#include "platform/core/math.h"
#include "platform/core/messages.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "player/hit_box.h"
#include "player/hit_head.h"
#include "player/player_scene.h"
#include "player/playercontroller.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// Covers three separate pieces: a pack that heals the player who walks into it, a shell whose roll
// is set anew each frame, and receivers that count bullet hits. The pack tests move a real player
// with scripted input, so contact comes from the trigger box and not from a direct call. Each sets
// the hit points, walks through, and looks at both the hit points and whether the pack is still in
// the scene. The other two build a small scene of their own and need no player.
class HealthPack : public EngineTest {
protected:
    // The player stands 3 units short of a pack; regeneration is off so only the pack heals.
    void load() {
        auto input = std::make_unique<ScriptedInput>();
        script = input.get();
        engine->input().addSource(std::move(input));
        // With regeneration at 0, a change in hit points between two checks comes only from the
        // pack or from Damage.
        openScene(playerScene({{"regen", "0"}}, R"(, {"name": "Pack", "position": [0, 1, 3],
            "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 1], "isTrigger": true}},
                           {"type": "HealthPickup"}]})"));
        player = engine->findObjectOfType<playercontroller>();
        // Lets the player start up before a test changes its hit points.
        frames(2);
    }
    // Walks through the pack and back out.
    void walkThrough() {
        // Each walk is queued for the next frame and run 0.1 s beyond its end, so the way back
        // starts after the way in is over. Leaving the box matters, as a later visit has to enter
        // it afresh.
        script->axis(ScriptedInput::At::frame(engine->time().frameCount() + 1), "Vertical", 1,
                     ScriptedInput::For::seconds(1.5));
        engine->runSeconds(1.6);
        script->axis(ScriptedInput::At::frame(engine->time().frameCount() + 1), "Vertical", -1,
                     ScriptedInput::For::seconds(1.5));
        engine->runSeconds(1.6);
    }
    bool packThere() const { return engine->find("Pack") != nullptr; }

    ScriptedInput* script = nullptr;
    playercontroller* player = nullptr;
};

}  // namespace

TEST_F(HealthPack, HealsUpToTheMaximumAndGoes) {
    load();
    // Only 10 short of the maximum, less than a pack gives, so the result shows the cap at 1000.
    player->hitpoints = 990;
    walkThrough();
    EXPECT_FLOAT_EQ(player->hitpoints, 1000);
    EXPECT_FALSE(packThere());
}

TEST_F(HealthPack, StaysAtFullHealthForALaterVisit) {
    load();
    walkThrough();
    EXPECT_TRUE(packThere());
    EXPECT_FLOAT_EQ(player->hitpoints, 1000);
    player->Damage(100);
    walkThrough();
    // 1000 less 100, plus 25 from the pack, gives 925. The first visit at full health must have
    // left the pack in place for this.
    EXPECT_FLOAT_EQ(player->hitpoints, 925);
    EXPECT_FALSE(packThere());
}

TEST_F(HealthPack, ADyingPlayerUsesItUpWithoutGain) {
    load();
    // Above zero but under one hit point: the player gains nothing, yet the pack is gone.
    player->hitpoints = 0.5f;
    walkThrough();
    EXPECT_FLOAT_EQ(player->hitpoints, 0.5f);
    EXPECT_FALSE(packThere());
}

using BulletPieces = EngineTest;

TEST_F(BulletPieces, BulletRotationReplacesTheRollEachFrame) {
    openScene(R"({"name": "Roll", "objects": [{"name": "Shell", "rotation": [30, 40, 0],
        "components": [{"type": "bulletRotation"}]}]})");
    Transform& shell = engine->find("Shell")->transform();
    for (int i = 0; i < 3; ++i) {
        frames(1);
        // At 60 frames a second this is 3 degrees in each frame, and still 3 after the third, not
        // 9. The starting tilt of 30 and 40 degrees must vanish too, as the angle is measured to a
        // pure roll.
        const float roll = engine->time().deltaTime() * 180;
        EXPECT_NEAR(math::angle(shell.rotation(), math::fromEuler(0, 0, roll)), 0, 0.05)
            << "180 degrees a second times this frame's time, not added up";
    }
}

TEST_F(BulletPieces, BodyAndHeadReceiversActLikeTheKitReceiver) {
    openScene(R"({"name": "Parts", "objects": [
        {"name": "Chest", "components": [{"type": "AudioSource"},
            {"type": "Hit_Box", "fields": {"hitSound": "hit_flesh"}}]},
        {"name": "Head", "components": [{"type": "Hit_Head"}]}]})");
    frames(1);
    GameObject* chest = engine->find("Chest");
    // The result 1 says that exactly one receiver took the message.
    EXPECT_EQ(sendMessage(*chest, "bulletHit", Vector3(0, 1, 0)), 1);
    EXPECT_EQ(sendMessage(*engine->find("Head"), "bulletHit", Vector3(0, 2, 0)), 1);
    EXPECT_EQ(chest->getComponent<Hit_Box>()->hits, 1);
    EXPECT_EQ(engine->find("Head")->getComponent<Hit_Head>()->hits, 1);
    // The chest is hit first and the head, which has no sound set, second, so the last sound
    // played is still the chest's.
    EXPECT_EQ(headlessAudio(*engine).history().back().clip, "hit_flesh");
}
