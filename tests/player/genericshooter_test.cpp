// The firearm in a small range: reloads and their timing, the fire rate set by the fire clip,
// clip and reserve in step with the weapon selector, the near-ray / far-projectile rule, and the
// aim zoom.

#include "player/genericshooter.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/clip_player.h"
#include "platform/audio/headless_audio.h"
#include "platform/core/template_library.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/profile/profile_store.h"
#include "platform/render/camera.h"
#include "player/playercontroller.h"
#include "player/weaponselector.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// Puts one gun, a player and a target in a range built from text, then plays input against it and
// counts shots, hits, sounds and reserves. The probes record the messages that reach the target
// and the two rigs, so hits and throws can be counted exactly. load() builds the scene, gives the
// gun clips of known length and waits until it is ready; after that a test changes the clip or
// reserve, holds a button and runs time past the moment in question. The gun's reserve and the
// selector's copy of it are checked against each other.
class DamageProbe : public Behaviour {
public:
    std::vector<float> damage;
    void Damage(float amount) { damage.push_back(amount); }
    static void describe(Describe<DamageProbe>& d) { d.op("Damage", &DamageProbe::Damage); }
};

// Stands in for the grenade and melee rigs' own behaviours.
class RigProbe : public Behaviour {
public:
    // Counts only. The probe does not lower the selector's grenades or hide its object, so a
    // change in either comes from the code under test.
    int throws = 0, strikes = 0;
    void throwstuff() { ++throws; }
    void melee() { ++strikes; }
    static void describe(Describe<RigProbe>& d) {
        d.op("throwstuff", &RigProbe::throwstuff).op("melee", &RigProbe::melee);
    }
};

// Timings are chosen against the clip lengths that load() sets, so changing one of those lengths
// means going over the waits in the tests as well.
class Firearm : public EngineTest {
protected:
    // The gun is weapon 0 of the player's list; a target stands `targetZ` ahead with `tag`.
    void load(const std::string& gunFields, float targetZ = 20,
              const std::string& tag = "Untagged") {
        // Some tests call load() several times on one engine, so each step here has to bear
        // repeating; script, selector and shooter point into the newest scene afterwards.
        ClassRegistry::instance().add<DamageProbe>("DamageProbe");
        ClassRegistry::instance().add<RigProbe>("RigProbe");
        // The template has nothing but a name, enough for a test to find a fired projectile in the
        // scene.
        ASSERT_TRUE(engine->templates().add("SlowBullet", R"({"name": "SlowBullet"})").ok());
        engine->profile().setInt("Gunslteded", 0);
        auto input = std::make_unique<ScriptedInput>();
        script = input.get();
        engine->input().addSource(std::move(input));
        std::string gun = R"("rayfirer": {"ref": "Player/View/Firer"}, "player": {"ref": "Player"},
            "recoilCamera": {"ref": "Player/View"}, "weaponcamera": {"ref": "Player/View/WeaponCam"},
            "projectilePos": {"ref": "Player/View/Muzzle"}, "projectile": "SlowBullet",
            "muzzle": {"ref": "Player/View/Muzzle/Flash"}, "clipShell": {"ref": "Player/View/Gun/Magazine"},
            "myAudioSource": {"ref": "Player/View/Gun"}, "fireAudioSource": {"ref": "Player/View/Gun/Barrel"},
            "grenadethrower": {"ref": "Player/View/Grenades"}, "meleeweapon": {"ref": "Player/View/Knife"},
            "readySound": "ready", "reloadSound": "reload", "fireSound": "shot_rifle", "emptySound": "empty")";
        // The test's own fields go at the end of the gun's JSON object; the comma is added only
        // when there are some, since a trailing comma would make the text invalid.
        if (!gunFields.empty()) gun += ", " + gunFields;
        // The view and the target share the height 1.8, being 0.05 plus 1.75 against 1.75 to
        // within 0.05, so a shot straight ahead meets the 4 by 4 face. The rigs and the flash
        // start inactive, as the shooter shows them when needed.
        openScene(R"({"name": "Range", "objects": [
          {"name": "Floor", "position": [0, -0.5, 0],
           "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
          {"name": "Player", "tag": "Player", "position": [0, 0.05, 0], "components": [
            {"type": "CharacterController", "fields": {"center": [0, 1, 0]}},
            {"type": "weaponselector", "fields": {"Weapons": [{"ref": "Player/View/Gun"}],
                "WeaponsAmmo": [0], "AIM": {"ref": "Crosshair"}}},
            {"type": "playercontroller", "fields": {"mycamera": {"ref": "Player/View"}}}],
           "children": [{"name": "View", "position": [0, 1.75, 0], "components": [
              {"type": "Camera", "fields": {"fieldOfView": 65}}, {"type": "CameraRecoil"}],
             "children": [
              {"name": "WeaponCam", "components": [{"type": "Camera", "fields": {"depth": 1, "fieldOfView": 32}}]},
              {"name": "Firer", "components": [{"type": "RaycastFirer"}]},
              {"name": "Grenades", "active": false, "components": [{"type": "ClipPlayer"}, {"type": "RigProbe"}]},
              {"name": "Knife", "active": false, "components": [{"type": "ClipPlayer"}, {"type": "RigProbe"}]},
              {"name": "Muzzle", "children": [{"name": "Flash", "active": false}]},
              {"name": "Gun", "components": [{"type": "AudioSource"}, {"type": "ClipPlayer"},
                 {"type": "genericShooter", "fields": {)" +
                  gun + R"(}}],
               "children": [{"name": "Magazine"}, {"name": "Barrel", "components": [{"type": "AudioSource"}]}]}]}]},
          {"name": "Crosshair"},
          {"name": "Target", "tag": ")" +
                  tag + R"(", "position": [0, 1.75, )" + std::to_string(targetZ) +
                  R"(], "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 0.5]}},
              {"type": "DamageProbe"}]}]})");
        selector = engine->findObjectOfType<weaponselector>();
        ASSERT_NE(selector, nullptr);
        gunObject = &selector->Weapons[0]->gameObject();  // hidden until the selector shows it
        shooter = gunObject->getComponent<genericShooter>();
        // Clip lengths are what the timings hang on: fire 0.5 s, reload 2 s, ready and hide short.
        shooter->fireAnim = std::make_shared<AnimationClip>("Fire", 0.5f);
        shooter->reloadAnim = std::make_shared<AnimationClip>("Reload", 2.0f);
        shooter->readyAnim = std::make_shared<AnimationClip>("Ready", 0.1f);
        shooter->hideAnim = std::make_shared<AnimationClip>("Hide", 0.1f);
        // The clips are also added to the player on the gun, so that it knows each of them and not
        // just the shooter's fields.
        auto* clips = gunObject->getComponent<ClipPlayer>();
        for (const auto& clip :
             {shooter->fireAnim, shooter->reloadAnim, shooter->readyAnim, shooter->hideAnim})
            clips->addClip(clip);
        // Both rigs get a clip of 0.5 s, the time after which the tests expect them to be hidden
        // again.
        for (Transform* rig : {shooter->grenadethrower.get(), shooter->meleeweapon.get()})
            rig->gameObject().getComponent<ClipPlayer>()->clip =
                std::make_shared<AnimationClip>("Rig", 0.5f);
        engine->runSeconds(1);  // the selector shows the gun half a second in; the ready clip ends
        // Fatal, since with the gun still hidden the tests that expect no shot would pass for the
        // wrong reason.
        ASSERT_TRUE(gunObject->activeInHierarchy());
    }
    ScriptedInput::At next() const {
        return ScriptedInput::At::frame(engine->time().frameCount() + 1);
    }
    void hold(const std::string& button, double seconds) {
        script->hold(next(), ScriptedInput::For::seconds(seconds), button);
    }
    // Counts over the whole history, including sounds played during load(), so a test that needs
    // only later ones must take the count before it acts.
    int plays(const std::string& clip) const {
        int count = 0;
        const PlayHistory& history = headlessAudio(*engine).history();
        for (size_t i = 0; i < history.size(); ++i)
            count += history[i].clip == clip ? 1 : 0;
        return count;
    }
    // One entry for each Damage message, so the size is the number of hits.
    std::vector<float> targetDamage() const {
        return engine->find("Target")->getComponent<DamageProbe>()->damage;
    }

    ScriptedInput* script = nullptr;
    GameObject* gunObject = nullptr;
    // Belongs to the scene, like the selector; a further load() replaces it.
    genericShooter* shooter = nullptr;
    weaponselector* selector = nullptr;
};

}  // namespace

TEST_F(Firearm, ManualReloadTakesAFullClipAndDropsWhatWasLeft) {
    load(R"("currentammo": 20, "ammo": 200)");
    // Leaves 5 rounds that the reload throws away: the reserve falls by a full clip, from 200 to
    // 180, and not by the 15 that are missing.
    shooter->currentammo = 5;
    hold("Reload", 0.1);
    engine->runSeconds(0.5);
    EXPECT_TRUE(shooter->reloading());
    // Switching stays locked until the reload clip ends. The waits add up to 0.5, 1.1 and 2.2 s,
    // which falls before the refill at 1 s, after it, and after the end at 2 s.
    EXPECT_FALSE(selector->canswitch);
    engine->runSeconds(0.6);  // past half the reload clip: the refill
    EXPECT_EQ(shooter->currentammo, 20);
    EXPECT_EQ(shooter->ammo, 180);
    EXPECT_EQ(selector->WeaponsAmmo[0], 180);
    engine->runSeconds(1.1);
    EXPECT_FALSE(shooter->reloading());
    EXPECT_TRUE(selector->canswitch);
}

// No key is pressed: the empty clip alone starts the reload. Only 7 rounds are left for a clip of
// 20, so all 7 go in and the reserve ends at 0, not below.
TEST_F(Firearm, AnEmptyClipReloadsWhatTheReserveHas) {
    load(R"("currentammo": 20, "ammo": 7)");
    shooter->currentammo = 0;
    engine->runSeconds(2.2);
    EXPECT_EQ(shooter->currentammo, 7);
    EXPECT_EQ(shooter->ammo, 0);
}

TEST_F(Firearm, TheReloadKeyNeedsAGapInTheClipAndAReserve) {
    struct Case {
        int clip, reserve;
    };
    // Each case lacks just one condition: the first has a reserve but a full clip, the second a
    // gap of 15 but no reserve.
    for (Case c : {Case{20, 200}, {5, 0}}) {
        SCOPED_TRACE(std::to_string(c.clip) + " / " + std::to_string(c.reserve));
        load(R"("currentammo": 20)");
        // Changed after load(), so the gun has already started with its 20 rounds and 5 is seen as
        // a partly used clip.
        shooter->currentammo = c.clip;
        shooter->ammo = c.reserve;
        hold("Reload", 0.1);
        engine->runSeconds(0.3);
        EXPECT_FALSE(shooter->reloading());
        EXPECT_EQ(shooter->currentammo, c.clip);
    }
}

TEST_F(Firearm, HeldTriggerFiresOncePerFireClipAndTheSelectorFollows) {
    load(R"("currentammo": 20, "ammo": 0)");
    hold("Fire1", 2);
    engine->runSeconds(2);
    // Shots at 0, 0.5, 1.0, 1.5 s (each starts the frame after the clip ends): four or five.
    EXPECT_GE(20 - shooter->currentammo, 4);
    // 20 minus the clip is the number of shots here, because at most five rounds go and no reload
    // adds any back. The same number must turn up as hits and as fire sounds.
    EXPECT_LE(20 - shooter->currentammo, 5);
    EXPECT_EQ(selector->currentammo, shooter->currentammo);
    EXPECT_EQ(int(targetDamage().size()), 20 - shooter->currentammo) << "every near shot is a ray";
    EXPECT_EQ(plays("shot_rifle"), 20 - shooter->currentammo);
}

TEST_F(Firearm, TheLastCartridgeEjectsNoCaseAndPlaysNoReadySound) {
    load(R"("currentammo": 20, "ammo": 40)");
    // With a single round left, the shot empties the clip and the automatic reload follows.
    shooter->currentammo = 1;
    const int readyBefore = plays("ready");
    hold("Fire1", 0.05);
    engine->runSeconds(0.6);
    EXPECT_EQ(targetDamage().size(), 1u);
    EXPECT_EQ(plays("ready"), readyBefore) << "the reload takes over";
    // The shot takes 0.5 s and the reload 2 s; the waits of 0.6 and 2.5 s come to 3.1 s and leave
    // room for both. The reserve then goes from 40 to 20.
    engine->runSeconds(2.5);
    EXPECT_EQ(shooter->currentammo, 20);
    EXPECT_EQ(shooter->ammo, 20);
}

TEST_F(Firearm, NearTargetsTakeTheRayFarFleshTheProjectileFarWallsNothing) {
    struct Case {
        float z;
        const char* tag;
        size_t rayHits;
        bool projectile;
    };
    for (Case c :
         {Case{29, "Untagged", 1, false}, {31, "Flesh", 0, true}, {31, "Untagged", 0, false}}) {
        SCOPED_TRACE(std::to_string(c.z) + " " + c.tag);
        // The target face is 0.25 in front of its centre; the range test starts at the camera.
        load(R"("currentammo": 20)", c.z + 0.25f, c.tag);
        // For z = 29 the centre is put at 29.25, and the box is 0.5 deep, so its face is exactly
        // 29 away. The cases at 29 and 31 lie on either side of the range limit.
        hold("Fire1", 0.05);
        frames(3);
        EXPECT_EQ(targetDamage().size(), c.rayHits);
        // The projectile is looked up under its template's name. A far wall must give neither a
        // hit nor this object, so no shot is counted twice or in the wrong way.
        EXPECT_EQ(engine->find("SlowBullet") != nullptr, c.projectile);
    }
}

TEST_F(Firearm, AimingZoomsBothCamerasAndHidesTheCrosshair) {
    load(R"("currentammo": 20)");
    GameObject* crosshair = engine->find("Crosshair");
    ASSERT_NE(crosshair, nullptr);
    EXPECT_TRUE(crosshair->activeSelf());
    hold("Aim", 4);
    // Aiming eases in, hence the long wait and the tolerance. At 3.5 s the button is still held;
    // it is let go at 4 s, and the last check at 7.5 s leaves 3.5 s for the way back to 65.
    engine->runSeconds(3.5);
    EXPECT_NEAR(engine->find("Player/View")->getComponent<Camera>()->fieldOfView, 45, 0.5);
    EXPECT_NEAR(engine->find("Player/View/WeaponCam")->getComponent<Camera>()->fieldOfView, 20,
                0.5);
    EXPECT_FALSE(crosshair->activeSelf());
    engine->runSeconds(4);
    EXPECT_NEAR(engine->find("Player/View")->getComponent<Camera>()->fieldOfView, 65, 0.5);
}

TEST_F(Firearm, ADryGunClicksOnlyWhileTheTriggerIsPressed) {
    load(R"("currentammo": 20, "ammo": 0)");
    shooter->currentammo = 0;
    // Half a second without input: neither a click nor a reload may start from an empty clip with
    // an empty reserve.
    engine->runSeconds(0.5);
    EXPECT_EQ(plays("empty"), 0);
    hold("Fire1", 0.1);
    engine->runSeconds(0.2);
    EXPECT_GE(plays("empty"), 1) << "the click, again each time the source falls silent";
    EXPECT_TRUE(targetDamage().empty());
    // Only the reserve is raised. The empty clip is then found with something to load, and 2.2 s
    // covers the 2 s reload, which takes 20 of the 30.
    shooter->pickAmmo(30);
    engine->runSeconds(2.2);
    EXPECT_EQ(shooter->currentammo, 20) << "a refill lets the empty-clip check reload";
}

TEST_F(Firearm, RunningStopsFiringAndAimingComesBackAfter) {
    load(R"("currentammo": 20)");
    auto* body = engine->findObjectOfType<playercontroller>();
    // Running needs the forward axis and Fire2 together. Both last 1 s, and the waits of 0.3 and
    // 0.7 s end with them, so the player is still running when that is checked.
    script->axis(next(), "Vertical", 1, ScriptedInput::For::seconds(1));
    hold("Fire2", 1);
    engine->runSeconds(0.3);  // up to running speed
    hold("Fire1", 0.7);
    engine->runSeconds(0.7);
    EXPECT_TRUE(body->running);
    EXPECT_TRUE(targetDamage().empty()) << "no shot while running";
    // Shorter than the fire clip of 0.5 s, so exactly one shot can come from it once the run is
    // over.
    hold("Fire1", 0.05);
    engine->runSeconds(0.2);
    EXPECT_EQ(targetDamage().size(), 1u);
}

TEST_F(Firearm, GrenadesNeedACountFiringAllowedAndASecondBetween) {
    load(R"("currentammo": 20)");
    auto* rig = shooter->grenadethrower->gameObject().getComponent<RigProbe>();
    hold("ThrowGrenade", 0.1);
    engine->runSeconds(0.2);
    EXPECT_EQ(rig->throws, 0) << "no grenades counted";
    selector->grenade = 3;
    // With a second between throws, 3 s allow them at about 0, 1 and 2 s. The lower bound of 2
    // leaves room for frames lost at each start.
    hold("ThrowGrenade", 3);
    engine->runSeconds(3);
    EXPECT_GE(rig->throws, 2);
    EXPECT_LE(rig->throws, 3) << "at most one a second";
    EXPECT_EQ(selector->grenade, 3) << "the count is the rig's to lower";
    // Longer than the rig's 0.5 s clip, so even a throw at the very end of the hold has finished.
    engine->runSeconds(0.6);
    EXPECT_FALSE(shooter->grenadethrower->gameObject().activeSelf())
        << "the rig hides after its clip";
}

TEST_F(Firearm, MeleeRetractsTheGunForTheRigClip) {
    load(R"("currentammo": 20)");
    auto* rig = shooter->meleeweapon->gameObject().getComponent<RigProbe>();
    hold("Melee", 0.05);
    frames(2);
    EXPECT_EQ(rig->strikes, 1);
    EXPECT_TRUE(shooter->meleeweapon->gameObject().activeSelf());
    // The trigger is pulled while the knife's 0.5 s clip still runs, and let go before it ends, so
    // no late shot can slip in after the gun comes back.
    hold("Fire1", 0.2);
    engine->runSeconds(0.2);
    EXPECT_TRUE(targetDamage().empty()) << "no shot while retracted";
    engine->runSeconds(0.5);
    EXPECT_FALSE(shooter->meleeweapon->gameObject().activeSelf());
}

TEST_F(Firearm, AnUnsetAimPointIsNamedOnceAndTheShotStillCounts) {
    load(R"("currentammo": 20)");
    // Cleared after load(), so the gun starts up complete and meets the missing reference only
    // when it fires.
    shooter->projectilePos = {};
    hold("Fire1", 1.2);
    engine->runSeconds(1.2);
    // Below 19 means at least two shots went off, which the count of warnings needs: after a
    // single shot, one warning would prove nothing about repeats.
    EXPECT_LT(shooter->currentammo, 19) << "shots go on";
    EXPECT_TRUE(targetDamage().empty()) << "without the aim point there is no bullet";
    EXPECT_TRUE(
        log().contains("genericShooter on \"Gun\": projectilePos is not set", LogLevel::Warning));
    int named = 0;
    for (const LogLine& line : log().lines())
        named += line.text.find("projectilePos") != std::string::npos ? 1 : 0;
    EXPECT_EQ(named, 1) << "once, not every shot";
}
