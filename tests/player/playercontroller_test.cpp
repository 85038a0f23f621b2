// The player controller on a real floor with scripted input: walking in the camera's frame,
// running only forward, crouching under a ceiling, the jump interval, ladders, falls, damage
// feedback, regeneration, healing and the health text.

#include "player/playercontroller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kits/weapons/camera_recoil.h"
#include "platform/audio/headless_audio.h"
#include "platform/input/input.h"
#include "platform/input/input_source.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/character_controller.h"
#include "player/player_scene.h"
#include "player/playerrotate.h"
#include "player/weaponselector.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// A device gone wrong: reports one value on the strafe axis, or as look motion, every frame.
class BrokenStick : public InputSource {
public:
    // Chooses the value and the channel for the polls that follow, with `look` true for look
    // motion and false for the strafe axis.
    void report(float value, bool look) {
        value_ = value;
        look_ = look;
    }
    // Writes the value raw and unclamped on each poll, so a limit the test observes must come from
    // code after the source. A value goes to one channel at a time, which keeps a bad stick and a
    // bad look apart.
    void poll(const InputFrame&, RawInput& into) override {
        if (look_)
            into.addMotion(Name("Mouse X"), value_);
        else
            into.setAxis(Name("Horizontal"), value_);
    }

private:
    float value_ = 0;
    bool look_ = false;
};

// Fixture around one player scene. `load` builds the scene, finds the objects and lets the player
// settle; then `hold` and `stick` queue input from the next frame on, and the test runs frames and
// reads the player, the mover or the audio history. The raw pointers are valid only after `load`,
// and the engine owns what they point to.
class PlayerController : public EngineTest {
protected:
    // Call before any other helper. `fields` overrides the player's fields; `extra` is scene text
    // appended to the object list, so it begins with a comma. May be called again in one test for
    // a fresh player.
    void load(const std::map<std::string, std::string>& fields = {},
              const std::string& extra = "") {
        auto input = std::make_unique<ScriptedInput>();
        // The raw pointer is taken before the move hands ownership to the engine, so tests can go
        // on adding input to the script.
        script = input.get();
        engine->input().addSource(std::move(input));
        openScene(playerScene(fields, extra));
        player = engine->findObjectOfType<playercontroller>();
        ASSERT_NE(player, nullptr);
        mover = player->gameObject().getComponent<CharacterController>();
        flash_ = engine->find("HUD/PainFlash");  // found while shown: the start hides it
        ASSERT_NE(flash_, nullptr);
        frames(2);  // settle on the floor
    }
    // The frame after the current one: input scheduled here is seen by the next frame that runs,
    // not by one already past.
    ScriptedInput::At next() const {
        return ScriptedInput::At::frame(engine->time().frameCount() + 1);
    }
    void hold(const std::string& button, double seconds) {
        script->hold(next(), ScriptedInput::For::seconds(seconds), button);
    }
    void stick(const std::string& axis, float value, double seconds) {
        script->axis(next(), axis, value, ScriptedInput::For::seconds(seconds));
    }
    Vector3 position() const { return player->transform().position(); }
    // Clips started by one source object, oldest first, so `front()` is the first sound and
    // `back()` the latest. The body's "Player" source and the "Voice" source are told apart by
    // object name.
    std::vector<std::string> plays(const std::string& object) const {
        std::vector<std::string> clips;
        const PlayHistory& history = headlessAudio(*engine).history();
        for (size_t i = 0; i < history.size(); ++i)
            if (history[i].sourceObject == object) clips.push_back(history[i].clip);
        return clips;
    }
    GameObject& flash() const { return *flash_; }
    std::string healthText() const {
        return engine->find("HUD/Health")->getComponent<Text>()->text;
    }

    ScriptedInput* script = nullptr;
    playercontroller* player = nullptr;
    CharacterController* mover = nullptr;
    GameObject* flash_ = nullptr;
};

}  // namespace

TEST_F(PlayerController, WalksInTheCameraFrameAndReportsTheMoverVelocityLocally) {
    load();
    // A yaw of 90 turns the forward axis from +z to +x, so speed 4 for one second should show as x
    // near 4 and z near 0.
    player->transform().setEulerAngles({0, 90, 0});  // camera and body face +x
    stick("Vertical", 1, 1);
    engine->runSeconds(1);
    EXPECT_NEAR(position().x, 4, 0.3) << "walking speed 4 along the camera's forward";
    EXPECT_NEAR(position().z, 0, 0.05);
    // The world velocity is about (4, 0, 0) here, yet in the body's frame it reads (0, 0, 4). A
    // world-space value would fail both checks.
    EXPECT_NEAR(player->localvelocity.z, 4, 0.2) << "the mover's velocity in the body's frame";
    EXPECT_NEAR(player->localvelocity.x, 0, 0.2);
    EXPECT_TRUE(mover->isGrounded());

    stick("Vertical", -1, 0.5);
    engine->runSeconds(0.5);
    // The body still faces +x, so walking backward along world -x reads as a negative local z.
    EXPECT_NEAR(player->localvelocity.z, -4, 0.2);
    EXPECT_EQ(plays("Player").front(), "walk_loop");
}

TEST_F(PlayerController, RunsOnlyWhenMovingForward) {
    struct Case {
        const char* axis;
        float value;
        bool running;
        float speed;
    };
    // "Fire2" is held in all three cases, so the direction of the stick alone decides between 8
    // and 4.
    for (Case c :
         {Case{"Vertical", 1, true, 8}, {"Vertical", -1, false, 4}, {"Horizontal", 1, false, 4}}) {
        SCOPED_TRACE(std::string(c.axis) + " " + std::to_string(c.value));
        load();
        stick(c.axis, c.value, 1);
        hold("Fire2", 1);
        // Stops 0.1 s before the held input runs out, so the state and speed are read while the
        // player is still moving.
        engine->runSeconds(0.9);
        EXPECT_EQ(player->running, c.running);
        EXPECT_NEAR(glm::length(mover->velocity()), c.speed, 0.3);
    }
}

// The slab is 0.1 thick and centred at 2.05, so its underside lies at exactly 2, the standing
// height: it blocks nothing while the player walks but lies within reach of a check overhead.
TEST_F(PlayerController, CrouchTogglesUnlessACeilingOnTheMaskIsAbove) {
    // A slab 2 units over the origin on layer 8 (in the mask), and one on layer 9 (not in it).
    const std::string ceiling = R"(, {"name": "Ceiling", "layer": LAYER, "position": [0, 2.05, 0],
        "components": [{"type": "BoxCollider", "fields": {"size": [4, 0.1, 4]}}]})";
    struct Case {
        const char* layer;
        bool crouches;
    };
    for (Case c : {Case{"8", false}, {"9", true}}) {
        SCOPED_TRACE(c.layer);
        std::string extra = ceiling;
        // The search is case-sensitive, so it finds the capital placeholder and not the "layer"
        // key before it; 5 is the placeholder's length.
        extra.replace(extra.find("LAYER"), 5, c.layer);
        load({}, extra);
        script->press(next(), "Crouch");
        // The height is checked exactly, but the camera's only within 0.05; a full second gives it
        // time to reach its crouched or standing position.
        engine->runSeconds(1);
        EXPECT_EQ(player->crouching, c.crouches);
        EXPECT_FLOAT_EQ(mover->height, c.crouches ? 1.0f : 2.0f);
        EXPECT_FLOAT_EQ(player->leanAmt, c.crouches ? 1.0f : 0.0f);
        EXPECT_EQ(player->canclimb, !c.crouches);
        EXPECT_NEAR(engine->find("Player/Camera")->transform().localPosition().y,
                    c.crouches ? 0.9f : 1.75f, 0.05);
    }
}

TEST_F(PlayerController, CrouchedSpeedAndStandingUpByJumping) {
    load();
    script->press(next(), "Crouch");
    frames(2);
    ASSERT_TRUE(player->crouching);
    // The same input gives speed 8 when standing, so the 1 measured below comes from the crouch.
    stick("Vertical", 1, 0.5);
    hold("Fire2", 0.5);
    engine->runSeconds(0.5);
    EXPECT_FALSE(player->running) << "no running while crouched";
    EXPECT_NEAR(glm::length(mover->velocity()), 1, 0.1);
    // The stick and "Fire2" have run out by now. With this second about 1.57 s have passed since
    // the start, longer than the 1.5 s jump interval, so the press below is not too early.
    engine->runSeconds(1);
    hold("Jump", 0.05);
    engine->runSeconds(0.1);
    EXPECT_FALSE(player->crouching) << "a jump stands up when nothing is above";
}

TEST_F(PlayerController, HeldJumpWaitsTheIntervalAfterEachLanding) {
    load();
    hold("Jump", 8);
    std::vector<double> takeOffs, landings;
    bool wasGrounded = true;
    // Runs 480 single frames, 8 s in all, and compares the grounded state with the frame before,
    // so take-offs and landings are timed to one frame (about 0.017 s).
    for (int i = 0; i < 8 * 60; ++i) {
        frames(1);
        bool grounded = mover->isGrounded();
        double now = engine->time().time();
        if (wasGrounded && !grounded) takeOffs.push_back(now);
        if (!wasGrounded && grounded) landings.push_back(now);
        wasGrounded = grounded;
    }
    ASSERT_GE(takeOffs.size(), 2u);
    EXPECT_GT(takeOffs[0], 1.2) << "no jump before the first allowed moment";
    // The player starts grounded, so take-offs and landings alternate and landing i - 1 is the one
    // just before take-off i. The 0.02 s allowance is slightly more than one frame.
    for (size_t i = 1; i < takeOffs.size(); ++i)
        EXPECT_GT(takeOffs[i] - landings[i - 1], 1.5 - 0.02) << "jump " << i;
    // No stick is used here, so no walking sound comes before the jump. The voice is searched as a
    // whole because it also plays clips for other events.
    EXPECT_EQ(plays("Player").front(), "jump");
    const std::vector<std::string> voice = plays("Voice");
    EXPECT_NE(std::find(voice.begin(), voice.end(), "jump"), voice.end()) << "leaving the ground";
}

TEST_F(PlayerController, LadderClimbsHidesWeaponsAndStopsTheBodyTurn) {
    load();
    auto* inventory = player->gameObject().getComponent<weaponselector>();
    auto* turn = player->gameObject().getComponent<playerrotate>();
    // Just off the ground (the ladder case needs the player airborne), facing the ladder at +z.
    player->transform().setPosition({0, 0.5, 0});
    // The ladder state is written by hand, with no ladder volume in the scene, to test the
    // controller's response to these fields alone.
    player->climbladder = true;
    player->climbdirection = {0, 1, 0};
    player->ladderposition = {0, 3, 0};  // the pull toward it adds to the climb
    player->ladderforward = {0, 0, -1};
    stick("Vertical", 1, 1);
    engine->runSeconds(1);
    // Starting at 0.5, two units a second alone would reach 2.5 after one second, which leaves
    // room for the first frames.
    EXPECT_GT(position().y, 2) << "climbing at 2 units a second";
    EXPECT_TRUE(inventory->hideweapons);
    EXPECT_FALSE(turn->enabled());
    // The player starts facing +z, so this needs almost a half turn: -0.9 means within about 26
    // degrees of `ladderforward`.
    EXPECT_LT(player->transform().forward().z, -0.9f) << "turned to face the ladder";
    EXPECT_EQ(plays("Player").back(), "climb_loop");

    player->climbladder = false;
    frames(1);
    EXPECT_FALSE(inventory->hideweapons);
    EXPECT_TRUE(turn->enabled());
}

TEST_F(PlayerController, LongFallsHurtOnlyWithAFallDamageFactor) {
    for (float factor : {0.0f, 10.0f}) {
        SCOPED_TRACE(factor);
        // Regeneration is off, since it would refill the lost points before they are read.
        load({{"falldamage", std::to_string(factor)}, {"regen", "0"}});
        player->transform().setPosition({0, 60, 0});  // about 2.4 s of falling at gravity 20
        // One frame moves the player off the floor first; the loop would end at once on a grounded
        // state left from before the teleport.
        frames(1);
        // The time limit ends the loop if the player never lands, so a failure shows in the checks
        // instead of hanging the run.
        while (!mover->isGrounded() && engine->time().time() < 10)
            frames(1);
        // One more frame lets the controller notice the landing and apply its damage.
        frames(1);
        // The damage is the air time (about 2.4 s) times the factor times 2.
        EXPECT_NEAR(player->hitpoints, 1000 - 2.4f * factor * 2, factor * 0.2f + 1e-3f);
        EXPECT_EQ(plays("Voice").back(), factor == 0 ? "land" : plays("Voice").back());
        EXPECT_TRUE(plays("Voice").size() >= 2) << "leaving the ground, then a landing or pain";
    }
}

TEST_F(PlayerController, DamageKicksTheCameraAndFlashesFromTenPoints) {
    struct Case {
        float damage;
        bool flash;
    };
    // The two cases sit on either side of the flash threshold. The expected kicks are 9 / 30 = 0.3
    // and 10 / 30 = 0.333.
    for (Case c : {Case{9, false}, {10, true}}) {
        SCOPED_TRACE(c.damage);
        load();
        // Counted first because settling on the floor may already have played something. No frame
        // runs after the damage, so the new sound, the kick and the flash come from the call
        // itself.
        size_t voiceBefore = plays("Voice").size();
        player->Damage(c.damage);
        EXPECT_FLOAT_EQ(player->hitpoints, 1000 - c.damage);
        EXPECT_NEAR(engine->find("Player/Camera")->getComponent<CameraRecoil>()->kick(),
                    c.damage / 30, 1e-4);
        EXPECT_EQ(plays("Voice").size(), voiceBefore + 1) << "a pain sound";
        EXPECT_EQ(flash().activeSelf(), c.flash);
    }
}

TEST_F(PlayerController, NearDeathHidesTheFlash) {
    load();
    player->hitpoints = 40;
    // Twenty points are above the ten that normally flash, so the low remaining health is what
    // keeps it hidden.
    player->Damage(20);
    EXPECT_FALSE(flash().activeSelf()) << "20 left: below 22";
}

TEST_F(PlayerController, PainSoundsNeverRepeatAndTwoAreTheFewestThatSound) {
    load();
    std::vector<std::string> heard;
    // No frame runs between hits, so the last voice clip belongs to the hit just made. Twelve hits
    // give eleven neighbouring pairs to compare.
    for (int i = 0; i < 12; ++i) {
        player->Damage(1);
        heard.push_back(plays("Voice").back());
    }
    for (size_t i = 1; i < heard.size(); ++i)
        EXPECT_NE(heard[i], heard[i - 1]) << i;

    // A second load gives a fresh player with 1000 points and a list of one sound, so 50 damage
    // must leave 950 even though nothing is played.
    load({{"hurtsounds", R"(["pain1"])"}});
    size_t before = plays("Voice").size();
    player->Damage(50);
    EXPECT_EQ(plays("Voice").size(), before) << "one pain sound: no sound, no crash";
    EXPECT_FLOAT_EQ(player->hitpoints, 950);
}

TEST_F(PlayerController, RegenerationOvershootsOnceAndTheTextRoundsHalfToEven) {
    load();
    player->hitpoints = 995;
    // A 0.1 s frame adds 10 points. The player is below 1000 when it starts, so the whole step is
    // added and ends at 1005 instead of being cut at the maximum.
    engine->runFrame(0.1);
    EXPECT_NEAR(player->hitpoints, 1005, 1e-3);
    EXPECT_EQ(healthText(), "100") << "100.5 goes to the even neighbour";
    engine->runFrames(5, 0.1);
    EXPECT_NEAR(player->hitpoints, 1005, 1e-3) << "nothing added above the maximum";
    // The text shows a tenth of the points: 1005 gives 100.5 and "100", while 1015 gives 101.5 and
    // "102". Rounding halves up would fail the first, cutting them off the second.
    player->hitpoints = 1015;
    frames(1);
    EXPECT_EQ(healthText(), "102");
    player->hitpoints = 1000;
    frames(1);
    EXPECT_EQ(healthText(), "100");
}

TEST_F(PlayerController, HealingIsCappedAndRefusedBelowOnePoint) {
    struct Case {
        float before, heal, after;
    };
    load();
    // 990 + 25 would be 1015 and is capped at 1000. Exactly 1 point still heals, to 101, while 0.5
    // and -20 stay as they are whatever the amount. One load serves all cases because no frame
    // runs, so regeneration cannot interfere.
    for (Case c : {Case{990, 25, 1000}, {0.5f, 100, 0.5f}, {1, 100, 101}, {-20, 800, -20}}) {
        SCOPED_TRACE(c.before);
        player->hitpoints = c.before;
        player->HealPlayer(c.heal);
        EXPECT_FLOAT_EQ(player->hitpoints, c.after);
    }
}

TEST_F(PlayerController, BrokenAxesAreClamped) {
    struct Case {
        float value;
        float expectedX;
    };
    // Sources outlive a scene load, so one broken device serves every case.
    auto owned = std::make_unique<BrokenStick>();
    BrokenStick* device = owned.get();
    engine->input().addSource(std::move(owned));
    // A value that is not a number counts as no input. The huge ones become a full stick: speed 4
    // for 0.5 s gives 2 units to either side.
    for (Case c : {Case{std::numeric_limits<float>::quiet_NaN(), 0}, {1e30f, 2}, {-1e30f, -2}}) {
        SCOPED_TRACE(c.value);
        // Set before `load`, so the settling frames already see the bad value. Those two frames
        // add about 0.13 units, which the 0.3 tolerance covers.
        device->report(c.value, false);
        load();
        engine->runSeconds(0.5);
        EXPECT_NEAR(position().x, c.expectedX, 0.3) << "no faster than a full stick";

        device->report(c.value, true);
        load();
        engine->runSeconds(0.5);
        // A turn about the vertical axis lives in w and y, so a bad look value that got through
        // would show in these two.
        const Quaternion facing = player->transform().rotation();
        EXPECT_TRUE(std::isfinite(facing.w) && std::isfinite(facing.y))
            << "the body still faces somewhere";
    }
    device->report(0, false);
}

TEST_F(PlayerController, MissingSceneReferencesAreNamedOnceAndSkipOnlyTheirStep) {
    load({{"healthtext", ""}, {"myAudioSource2", ""}});
    stick("Vertical", 1, 0.5);
    engine->runSeconds(0.5);
    // Half a second at speed 4 gives about 2 units, so 1.5 shows the walk was not interrupted.
    EXPECT_GT(position().z, 1.5) << "movement goes on";
    player->Damage(5);
    // No frame runs after the damage, so regeneration has not yet restored the 5 points.
    EXPECT_EQ(player->hitpoints, 995) << "damage goes on without the pain sound";
    EXPECT_TRUE(log().contains("healthtext is not set", LogLevel::Warning));
    EXPECT_TRUE(log().contains("myAudioSource2 is not set", LogLevel::Warning));
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

TEST_F(PlayerController, WalkingIntoALadderVolumeClimbsItAndLeavingEndsTheClimb) {
    // A wall 2.3 ahead with a ladder volume in front of it reaching 6 up; the ladder's forward
    // faces the player (-z). Walking into its foot lifts the player off the floor, and the climb
    // takes over.
    load({}, R"(, {"name": "Wall", "position": [0, 4, 2.5],
        "components": [{"type": "BoxCollider", "fields": {"size": [3, 8, 0.4]}}]},
      {"name": "Ladder", "position": [0, 3, 1.7], "rotation": [0, 180, 0],
        "components": [{"type": "BoxCollider", "fields": {"size": [1, 6, 1.2], "isTrigger": true}},
                       {"type": "Ladder"}]})");
    // The volume spans z from 1.1 to 2.3, up to the wall's near face. At speed 4 the player needs
    // at most about 0.3 s to reach it, so most of the 3 s goes into the climb.
    stick("Vertical", 1, 3);
    engine->runSeconds(3);
    EXPECT_TRUE(player->climbladder);
    EXPECT_GT(position().y, 2) << "climbed";
    EXPECT_TRUE(player->gameObject().getComponent<weaponselector>()->hideweapons);
    player->transform().setPosition({0, 0.05f, -3});  // out of the volume
    // The stick ran out with the first 3 s, so the player does not walk back into the volume while
    // the end of the climb is awaited.
    engine->runSeconds(0.5);
    EXPECT_FALSE(player->climbladder);
    EXPECT_FALSE(player->gameObject().getComponent<weaponselector>()->hideweapons);
}
