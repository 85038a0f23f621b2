#pragma once
// One hand-held firearm of the player: hip fire, aiming with zoom, the running pose, timed shot
// and reload sequences, the choice between a ray-cast bullet and the slow-motion projectile for
// far flesh, spent cases, grenade and melee rigs, and the clip and reserve kept in step with the
// weapon selector.

#include <cstdint>

#include "platform/animation/animation_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/math_types.h"
#include "platform/core/template_library.h"
#include "player/missing_references.h"

namespace kestrel {
class Camera;
class CameraRecoil;
class ClipPlayer;
class RaycastFirer;
}  // namespace kestrel
class playercontroller;
class weaponselector;

class genericShooter : public kestrel::Behaviour {
public:
    kestrel::Vector2 Offset{0, 0};  // aim offset of the slow-motion projectile, × 0.001
    kestrel::Vector3 normalposition{0, 0, 0};
    kestrel::Vector3 aimposition{0, 0, 0};
    kestrel::Vector3 retractPos{0, 0, 0};
    float aimFOV = 45;
    float normalFOV = 65;
    float weaponnormalFOV = 32;
    float weaponaimFOV = 20;
    float speed = 1;                                     // weapon pose speed
    kestrel::Ref<kestrel::AudioSource> myAudioSource;    // ready, reload, empty
    kestrel::Ref<kestrel::AudioSource> fireAudioSource;  // shots
    kestrel::AudioClipRef emptySound, fireSound, readySound, reloadSound;
    int projectilecount = 1;
    float spreadNormal = 0.08f;
    float spreadAim = 0.02f;
    float force = 500;
    float damage = 50;
    float range = 100;
    kestrel::AnimationClipRef fireAnim, reloadAnim, readyAnim, hideAnim;
    float fireAnimSpeed = 1.1f;
    kestrel::TemplateRef shell;
    kestrel::Ref<kestrel::Transform> shellPos;
    float shellejectdelay = 0;
    int ammo = 200;        // reserve
    int currentammo = 20;  // in the clip
    int clipSize = 20;     // set at start to the first currentammo
    kestrel::Ref<kestrel::Transform> muzzle;
    kestrel::Ref<kestrel::Transform> muzzlesmoke;
    kestrel::Ref<kestrel::Transform> clipShell;
    kestrel::Ref<kestrel::Camera> weaponcamera;
    kestrel::Ref<kestrel::Transform> recoilCamera;
    float runXrotation = 20;
    float runYrotation = 0;
    kestrel::Vector3 runposition{0, 0, 0};
    kestrel::Ref<kestrel::Transform> grenadethrower;
    kestrel::Ref<kestrel::Transform> meleeweapon;
    kestrel::Ref<kestrel::Transform> rayfirer;
    kestrel::Ref<kestrel::Transform> player;
    int Spread = 0;
    kestrel::Vector3 weaponLookDirection{0, 0, 0};
    kestrel::Ref<kestrel::Transform> projectilePos;
    int ignoreWalkThru = -1;  // layers the range test meets
    kestrel::TemplateRef projectile;

    // Start and the frame (genericshooter.cpp).
    void onstart();
    void doNormal() { onstart(); }
    void pickAmmo(int inventoryAmmo) { ammo = inventoryAmmo; }
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;  // genericshooter_reload.cpp: a hidden weapon's reload is cut

    // Trigger and shot (genericshooter_fire.cpp).
    void fire();
    kestrel::Sequence setfire();
    kestrel::Sequence ejectshell(float waitTime);
    kestrel::Sequence flashthemuzzle();

    // Clip and reload (genericshooter_reload.cpp).
    void reload();
    kestrel::Sequence deactivateShell(float waitTime);
    kestrel::Sequence setreload();
    bool reloading() const { return isreloading; }

    // Aim and zoom (genericshooter_aim.cpp).
    // The current spread of the bullets (spreadAim while aiming, else spreadNormal): what the
    // HUD's crosshair opens to.
    float spread() const { return inaccuracy; }

    // The grenade and melee rigs (genericshooter_rigs.cpp).
    void doRetract();
    kestrel::Sequence setThrowGrenade();
    kestrel::Sequence setMelee();

    static void describe(kestrel::Describe<genericShooter>& d);

private:
    // Shared by the concerns.
    bool present(const void* reference, const char* field);
    bool clipPlaying() const;
    void playClip(const kestrel::AnimationClipRef& clip);
    void playOn(kestrel::AudioSource* source, const kestrel::AudioClipRef& clip);
    bool held(const char* button) const;  // the button, or its axis pressed past a small dead zone
    bool firePressed() const;
    // Trigger and shot.
    void pullTrigger();
    void shootOrLaunch();
    void kick();
    void shotSound();
    // Clip and reload.
    void reloadWhenEmpty();
    void endReload();
    // Aim and zoom.
    void zoom(float dt);
    void pose(float step);
    // Rigs.
    void pressRigButtons();
    // Draws the gun back and the rig out with `message`; returns the rig's clip length.
    float drawRig(kestrel::Transform* rig, const char* message);
    void putRigAway(kestrel::Transform* rig);

    kestrel::Ref<kestrel::Transform> mainCamTransform;
    kestrel::Ref<kestrel::Camera> mainCamera;
    float inaccuracy = 0.02f;
    float recoil = 0;
    float nextField = 65;
    uint64_t settingsSeen = 0;  // the player's settings' version last taken up
    float weaponnextfield = 32;
    kestrel::Vector3 wantedrotation{0, 0, 0};
    bool canaim = true, canfire = true, canreload = true;
    bool retract = false;
    bool isreloading = false;
    kestrel::Ref<kestrel::RaycastFirer> weaponfirer;
    kestrel::Ref<playercontroller> playercontrol;
    kestrel::Ref<weaponselector> inventory;
    kestrel::Ref<kestrel::CameraRecoil> cameracontroller;
    kestrel::Ref<kestrel::ClipPlayer> myanimation;
    kestrel::Vector3 weaponRayOrigin{0, 0, 0}, weaponRayDirection{0, 0, 1};
    kestrel::Ref<kestrel::Transform> myTransform;
    int shotcount = 0;
    MissingReferences missing_;
};
