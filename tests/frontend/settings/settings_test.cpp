// The player's settings: each one reaches what it changes (the look speeds and their sign, the
// volumes in the recorded mix, the frame cap, the picture quality, the buzz on a hit, the
// on-screen controls), a damaged or foreign value reads as its default, and they survive a
// restart and a damaged profile's recovery.

#include "frontend/settings/settings.h"

#include <fstream>
#include <memory>

#include "kits/weapons/camera_look.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/headless_audio.h"
#include "platform/input/device_input.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/profile/profile_store.h"
#include "platform/render/renderer.h"
#include "platform/window/application.h"
#include "platform/window/haptics.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

using namespace kestrel;

namespace {

using SettingsTest = EngineTest;

// Engines given the same path share one stored profile, which is how the restart test carries
// settings from one engine to the next.
EngineOptions quiet(const std::string& profilePath = "") {
    EngineOptions options;
    options.profilePath = profilePath;
    options.echoLog = false;
    return options;
}

// Settings belong to one engine, so a test that builds several must ask for them through the
// engine it means. The reference is good only as long as that engine lives.
Settings& settingsOf(Engine& engine) {
    return engine.subsystem<Settings>();
}

// A body that turns with "Mouse X" and a rig under it that looks up and down with "Mouse Y".
constexpr const char* kLookScene = R"({"name": "Look", "objects": [{"name": "Body",
    "components": [{"type": "playerrotate"}], "children": [{"name": "Rig",
    "components": [{"type": "CameraLook", "fields": {"minimumY": -80, "maximumY": 80}}]}]}]})";

// The expected factors are ratios to a measured turn, not degrees, so the cases don't depend on
// the rig's base speed. The baseline uses the same `aiming` value: with a hip speed of 2, an aimed
// drag still expects 1. A negative pitch factor means the pitch changes sign.
struct LookCase {
    const char* name;
    PlayerSettings settings;
    bool aiming;
    float yawFactor, pitchFactor;  // of the turn with the default settings, same aim
};

// Fields other than these three keep their defaults, so a different turn can only come from the
// look settings.
PlayerSettings with(float hip, float aimed, bool invert) {
    PlayerSettings s;
    s.hipLook = hip;
    s.aimedLook = aimed;
    s.invertLook = invert;
    return s;
}

// The turn one finger drag across the look area makes, in degrees (yaw, pitch up); clear of
// every button.
Vector2 dragTurn(Engine& engine, DeviceInput& touch, bool aiming, ScriptedInput& script) {
    // Both angles are read before any input, and the result is the change from them. The body
    // carries the yaw and the rig the pitch, so the two come from different objects.
    Transform& body = engine.find("Body")->transform();
    const CameraLook& rig = *engine.findObjectOfType<CameraLook>();
    const float yaw = body.eulerAngles().y, pitch = rig.pitch();
    // Aim is held from the next frame for 40 frames. The frame before the touch and the 30 drag
    // steps take 31, so the whole drag is aimed and the hold ends during the 12 frames after
    // release.
    if (aiming)
        script.hold(ScriptedInput::At::frame(engine.time().frameCount() + 1),
                    ScriptedInput::For::frames(40), "Aim");
    engine.runFrame();
    // Thirty steps of 0.004 across and 0.003 up take the finger from (0.58, 0.35) to (0.70, 0.26),
    // exactly where it is lifted. A change to the step count or size needs the release point, and
    // the length of the Aim hold, changed to match.
    touch.fingerDown(1, 0.58f, 0.35f);
    for (int step = 1; step <= 30; ++step) {
        touch.fingerMoved(1, 0.58f + 0.004f * float(step), 0.35f - 0.003f * float(step));
        engine.runFrame();
    }
    touch.fingerUp(1, 0.70f, 0.26f);
    // The angles are read after these frames, so movement that follows the release counts in the
    // turn too.
    engine.runFrames(12);
    return {body.eulerAngles().y - yaw, rig.pitch() - pitch};
}

TEST_F(SettingsTest, LookSpeedsAndTheInvertedLookScaleTheTurnOfAFingerDrag) {
    const LookCase cases[] = {
        {"defaults", PlayerSettings{}, false, 1, 1},
        {"twice as fast from the hip", with(2, 1, false), false, 2, 2},
        {"hip speed leaves aiming alone", with(2, 1, false), true, 1, 1},
        {"slow when aiming", with(1, 0.5f, false), true, 0.5f, 0.5f},
        {"inverted: pitch turns the other way", with(1, 1, true), false, 1, -1},
    };
    for (const LookCase& look : cases) {
        SCOPED_TRACE(look.name);
        Vector2 base{};  // the same drag with the default settings
        // The default run must come first, because it fills `base` for the custom run to be
        // divided by. Each run gets a new engine, so no angle, input or setting carries over from
        // the one before.
        for (bool custom : {false, true}) {
            Engine engine(quiet());
            auto device = std::make_unique<DeviceInput>();
            // The reference is taken before the pointer is moved into the input system, which owns
            // the device from then on; the test keeps driving it through the reference.
            DeviceInput& touch = *device;
            engine.input().addSource(std::move(device));
            auto script = std::make_unique<ScriptedInput>();
            ScriptedInput& timeline = *script;
            engine.input().addSource(std::move(script));
            ASSERT_TRUE(engine.openSceneText(kLookScene, "look.json").ok());
            settingsOf(engine).change(custom ? look.settings : PlayerSettings{});
            const Vector2 turn = dragTurn(engine, touch, look.aiming, timeline);
            if (!custom) {
                base = turn;
                // These guards also protect the divisions below: a turn near zero would make the
                // ratios meaningless.
                ASSERT_GT(std::abs(base.x), 0.1) << "the drag turns the body";
                ASSERT_GT(std::abs(base.y), 0.1) << "the drag pitches the rig";
                continue;
            }
            // The tolerance applies to the ratio, so it allows 2% of the default turn, whatever
            // its size in degrees.
            EXPECT_NEAR(turn.x / base.x, look.yawFactor, 0.02);
            EXPECT_NEAR(turn.y / base.y, look.pitchFactor, 0.02);
        }
    }
}

TEST_F(SettingsTest, VolumesReachTheRecordedMixAndTheSoundSwitchStillMutesAll) {
    openScene(R"({"name": "Noise", "objects": [
        {"name": "Gun", "components": [{"type": "AudioSource", "fields": {"volume": 0.8}}]},
        {"name": "Radio", "components": [{"type": "AudioSource",
            "fields": {"volume": 0.8, "group": "Music"}}]}]})");
    HeadlessAudio& audio = headlessAudio(*engine);
    Status status = Status::success();
    AudioClipRef clip = audio.clip("rifle", status);
    ASSERT_TRUE(clip) << status.message();
    // Plays the clip on the named source and reads the newest history entry, so nothing else may
    // play between the two steps.
    auto heard = [&](const char* source) {
        engine->find(source)->getComponent<AudioSource>()->playOneShot(clip);
        return audio.history().back().heard;
    };
    struct Case {
        const char* name;
        float master, effects, listener;
        float gun, radio;
    };
    // Each source starts at 0.8 and is multiplied by master and listener; only the gun, outside
    // the Music group, also takes effects. For "both", the gun gives 0.8 x 0.5 x 0.5 = 0.2 and the
    // radio 0.8 x 0.5 = 0.4.
    const Case cases[] = {
        {"full", 1, 1, 1, 0.8f, 0.8f},
        {"effects at half: the music stays", 1, 0.5f, 1, 0.4f, 0.8f},
        {"master at a quarter: everything", 0.25f, 1, 1, 0.2f, 0.2f},
        {"both", 0.5f, 0.5f, 1, 0.2f, 0.4f},
        {"the sound switch mutes whatever the volumes", 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSettings s;
        s.masterVolume = c.master;
        s.effectsVolume = c.effects;
        settingsOf(*engine).change(s);
        // The listener volume is set apart from the player's settings, and for every case, so the
        // muted case can't depend on what an earlier one left behind.
        audio.setListenerVolume(c.listener);
        EXPECT_NEAR(heard("Gun"), c.gun, 1e-5);
        EXPECT_NEAR(heard("Radio"), c.radio, 1e-5);
    }
}

TEST_F(SettingsTest, FrameCapQualityAndControlsReachTheirPlatformKnobsAtOnce) {
    PlayerSettings s;
    s.frameCap = 30;
    s.shadowMapSize = 512;
    s.resolutionScale = 0.5f;
    s.controlsSize = 1.5f;
    s.controlsOpacity = 0.4f;
    s.leftHanded = true;
    settingsOf(*engine).change(s);
    // No frame runs between the change and these checks, so the values must arrive during the call
    // itself.
    EXPECT_EQ(engine->subsystem<Application>().frameCap(), 30);
    EXPECT_EQ(engine->subsystem<Renderer>().quality().shadowMapSize, 512);
    EXPECT_FLOAT_EQ(engine->subsystem<Renderer>().quality().resolutionScale, 0.5f);
    const TouchPreferences& touch = engine->input().touchPreferences();
    EXPECT_FLOAT_EQ(touch.size, 1.5f);
    EXPECT_FLOAT_EQ(touch.opacity, 0.4f);
    EXPECT_TRUE(touch.leftHanded);
    // Only the cap changes in `s`; the shadow map stays at 512, which the check after the scene
    // load relies on.
    s.frameCap = 0;
    settingsOf(*engine).change(s);
    EXPECT_EQ(engine->subsystem<Application>().frameCap(), 0) << "uncapped";
    // The frame after a scene load still has them: a scene never undoes the player's choice.
    openScene(R"({"name": "Next", "objects": []})");
    frames(1);
    EXPECT_EQ(engine->subsystem<Renderer>().quality().shadowMapSize, 512);
}

TEST_F(SettingsTest, AHitBuzzesOnlyWhenTheSettingIsOnAndThePhoneHasAMotor) {
    // The cast to a reference throws if the engine has another kind of haptics, so the test fails
    // here rather than reading pulses that aren't there.
    auto& motor = dynamic_cast<HeadlessHaptics&>(engine->subsystem<Haptics>());
    settingsOf(*engine).hitTaken(20);
    ASSERT_EQ(motor.pulses().size(), 1u) << "on by default";
    EXPECT_GT(motor.pulses()[0].strength, 0);
    EXPECT_LE(motor.pulses()[0].strength, 1);
    // A hit this large would go past full strength, so it shows the upper limit being applied.
    settingsOf(*engine).hitTaken(500);
    EXPECT_FLOAT_EQ(motor.pulses().back().strength, 1) << "held to full strength";
    PlayerSettings off;
    off.vibration = false;
    settingsOf(*engine).change(off);
    settingsOf(*engine).hitTaken(20);
    // The two pulses are those of the earlier hits; the hit taken with vibration off adds none.
    EXPECT_EQ(motor.pulses().size(), 2u);

    Engine phone(quiet());
    // This engine keeps the default settings, where vibration is on, so the missing motor is the
    // only reason for the silence checked below.
    auto none = std::make_unique<HeadlessHaptics>(phone, false);
    HeadlessHaptics& noMotor = *none;
    phone.addSubsystem(std::move(none));
    phone.subsystem<Settings>().hitTaken(20);
    EXPECT_TRUE(noMotor.pulses().empty());
}

TEST_F(SettingsTest, ForeignOrOutOfRangeValuesReadAsDefaultsOrTheirLimits) {
    ProfileStore& profile = engine->profile();
    profile.setString("settings.lookHip", "fast");  // the wrong type
    profile.setFloat("settings.lookAimed", 40);     // above the limit
    // This is NaN, which compares false with any limit, so clamping by plain comparisons could let
    // it through. It has to read as the default.
    profile.setFloat("settings.fieldOfView", 0.0f / 0.0f);
    profile.setInt("settings.frameCap", 45);  // not a choice
    profile.setInt("settings.shadowMap", 3000);
    profile.setFloat("settings.masterVolume", -2);
    profile.setInt("settings.invertLook", 7);  // only 1 inverts
    // Numbers on a continuous range are held to the nearest limit: 40 reads as 3 and -2 as 0. A
    // wrong type, a NaN or a number that isn't one of the choices, such as a cap of 45, falls back
    // to the default instead.
    const PlayerSettings read = readSettings(profile);
    const PlayerSettings d;
    EXPECT_EQ(read.hipLook, d.hipLook);
    EXPECT_EQ(read.aimedLook, 3);
    EXPECT_EQ(read.fieldOfView, d.fieldOfView);
    EXPECT_EQ(read.frameCap, d.frameCap);
    EXPECT_EQ(read.shadowMapSize, d.shadowMapSize);
    EXPECT_EQ(read.masterVolume, 0);
    EXPECT_FALSE(read.invertLook);
    // The game's own keys are untouched by the settings.
    writeSettings(profile, read);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the key begins with the prefix.
    for (const ProfileEntry& entry : profile.entries())
        EXPECT_EQ(entry.key.rfind("settings.", 0), 0u) << entry.key;
}

// Shared by the restart and reset tests. A new setting is really covered by them only once it gets
// a value here that differs from its default; otherwise a lost value looks the same as a kept one.
PlayerSettings changedSettings() {
    PlayerSettings s;
    s.hipLook = 1.7f;
    s.invertLook = true;
    s.fieldOfView = 80;
    s.effectsVolume = 0.3f;
    s.frameCap = 30;
    s.shadowMapSize = 1024;
    s.vibration = false;
    s.leftHanded = true;
    return s;
}

TEST(SettingsRestart, SettingsAndLayoutSurviveARestartAndADamagedProfilesRecovery) {
    TempFolder folder;
    const std::string path = folder.file("profile.dat");
    HudLayout moved = defaultHudLayout();
    moved.find("Fire1")->position = {0.6f, 0.5f};
    moved.find("Fire1")->radius = 0.15f;
    {
        // Each engine lives in a block of its own, so it is gone before the next one opens the
        // file or the test overwrites it.
        Engine first(quiet(path));
        first.subsystem<Settings>().change(changedSettings());
        first.subsystem<Settings>().changeLayout(moved);
        // Settings and layout must be in the file before the next save, since that save turns this
        // version into the backup.
        first.subsystem<Settings>().flush();
        // A second save, so the first becomes the backup a recovery falls back to.
        first.profile().setInt("coins", 5);
        ASSERT_TRUE(first.profile().save());
    }
    {
        Engine second(quiet(path));
        EXPECT_EQ(second.subsystem<Settings>().current(), changedSettings());
        EXPECT_EQ(*second.subsystem<Settings>().layout().find("Fire1"), *moved.find("Fire1"));
        EXPECT_TRUE(second.input().touchPreferences().leftHanded) << "in force from the start";
    }
    // The file is damaged: the recovery falls back to the backup, which has them too.
    std::ofstream(path, std::ios::trunc) << "not a profile";
    {
        // The same values as in the second engine are expected, though the main file is now
        // unreadable, so they can only come from the backup.
        Engine third(quiet(path));
        EXPECT_EQ(third.subsystem<Settings>().current(), changedSettings());
        EXPECT_EQ(*third.subsystem<Settings>().layout().find("Fire1"), *moved.find("Fire1"));
    }
    // Both damaged: an empty profile, so the defaults and a game that plays.
    std::ofstream(path, std::ios::trunc) << "not a profile";
    // The backup has to be spoiled as well, or the recovery shown above would bring the settings
    // back again.
    std::ofstream(path + ".bak", std::ios::trunc) << "nor this";
    {
        Engine fourth(quiet(path));
        EXPECT_EQ(fourth.subsystem<Settings>().current(), PlayerSettings{});
        // The expected layout is the default one fitted to this engine's screen, as a loaded
        // layout is. The guard changes its argument in place, so a lambda called on the spot
        // builds the value to compare.
        EXPECT_EQ(fourth.subsystem<Settings>().layout(), [&] {
            HudLayout layout = defaultHudLayout();
            keepInsideSafeArea(layout, fourth.subsystem<Settings>().screen());
            return layout;
        }());
    }
}

TEST_F(SettingsTest, ResetBringsBackEveryDefault) {
    // Starting from changed values gives the reset something to undo. The checks then cover the
    // three places a setting lives: the current values, the profile and the touch controls.
    settingsOf(*engine).change(changedSettings());
    settingsOf(*engine).resetToDefaults();
    EXPECT_EQ(settingsOf(*engine).current(), PlayerSettings{});
    EXPECT_EQ(readSettings(engine->profile()), PlayerSettings{});
    EXPECT_FALSE(engine->input().touchPreferences().leftHanded);
}

}  // namespace
