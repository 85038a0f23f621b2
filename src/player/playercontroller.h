#pragma once
// The player's body: walks, runs, crouches, jumps, falls and climbs ladders on the capsule mover,
// plays the movement sounds, keeps the hit points (damage with its flash and pain sounds, fall
// damage, regeneration, healing) and shows them divided by ten. Weapons are hidden through the
// inventory while climbing. At 0 hit points or fewer the player is down: it no longer moves,
// looks, fires, reloads, throws, strikes, changes weapon or jumps, does not regenerate, and
// falls where it stands. What follows (the continue offer, a restart) belongs to the scene.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/math_types.h"
#include "platform/ui/text.h"
#include "player/missing_references.h"

namespace kestrel {
class Animator;
class CharacterController;
class PainFade;
}  // namespace kestrel
class playerrotate;
class weaponselector;

class playercontroller : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::Transform> mycamera;  // its yaw is the movement frame
    float jumpHeight = 2;                       // upward speed at take-off
    float jumpinterval = 1.5f;
    float nextjump = 1.2f;  // game time before which no jump starts
    float maxhitpoints = 1000;
    float hitpoints = 1000;
    float regen = 100;  // per second while below the maximum
    kestrel::Ref<kestrel::Text> healthtext;
    std::vector<kestrel::AudioClipRef> hurtsounds;  // slot 0 holds the one played last
    float alpha = 0;
    kestrel::Ref<kestrel::Transform> recoilCamera;
    float gravity = 20;
    float rotatespeed = 4;
    float normalspeed = 4;
    float runspeed = 8;
    float crouchspeed = 1;
    float crouchHeight = 1;
    bool crouching = false;
    float normalHeight = 2;
    float camerahighposition = 1.75f;
    float cameralowposition = 0.9f;
    float dampTime = 2;
    float smoothSpeed = 2;
    kestrel::Vector3 localvelocity{0, 0, 0};  // the mover's velocity in the player's frame
    bool climbladder = false;                 // the ladder fields are written by a ladder volume
    kestrel::Quaternion ladderRotation{1, 0, 0, 0};
    kestrel::Vector3 ladderposition{0, 0, 0};
    kestrel::Vector3 ladderforward{0, 0, 0};
    kestrel::Vector3 climbdirection{0, 0, 0};
    float climbspeed = 2;
    bool canclimb = true;  // also cleared by a reload
    bool running = false;
    bool canrun = true;
    kestrel::Ref<kestrel::AudioSource> myAudioSource;   // movement loops
    kestrel::Ref<kestrel::AudioSource> myAudioSource2;  // one-shots
    kestrel::AudioClipRef walkloop, runloop, crouchloop, climbloop;
    kestrel::AudioClipRef jumpclip, landclip;
    bool hideselectedweapon = false;
    float falldamage = 0;    // 0: falls never hurt
    float falltreshold = 2;  // seconds in the air above which a landing hurts
    kestrel::Ref<kestrel::Transform> Deadplayer;
    kestrel::Ref<kestrel::Transform> weaponroot;
    kestrel::Ref<kestrel::Transform> head;
    int mask = 0;  // layers that keep the player from standing up
    float leanAmt = 0;
    kestrel::Ref<kestrel::GameObject> PainFadeObject;
    kestrel::Color paincolor{1, 0, 0, 0.5f};

    // Down for good: a heal is refused below 1 hit point, and regeneration stops at 0.
    bool isDown() const { return hitpoints <= 0; }

    void HealPlayer(float healAmt);
    void Damage(float damage);
    void crouchcheck();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    static void describe(kestrel::Describe<playercontroller>& d);

private:
    void climb(float v, float dt);
    void walk(float h, float v, float dt, float now);
    void lieStill(float dt);
    void stopActing();
    void applyStance();
    void playMovementLoop();
    void landed(float now);
    void followCameraHeight(float dt);
    void driveAnimators(bool grounded);
    void showHealth();
    void playPainSound();
    // One warning per missing field, so a scene mistake shows once instead of every frame.
    bool present(const void* reference, const char* field);

    kestrel::Ref<kestrel::Transform> reference;  // carries the camera's yaw only
    float speed = 4;
    float cameranewpositionY = 0;
    kestrel::Vector3 cameranewposition{0, 0, 0};
    float cameranextposition = 1.75f;
    float moveAmount = 0;
    kestrel::Vector3 forward{0, 0, 1};
    kestrel::Vector3 moveDirection{0, 0, 0};
    kestrel::Vector3 right{0, 0, 0};
    float movespeed = 0;
    kestrel::Vector3 addVector{0, 0, 0};
    kestrel::Vector3 targetDirection{0, 0, 0};
    bool canrun2 = true;
    kestrel::Vector3 targetVelocity{0, 0, 0};
    float airTime = 0;
    bool prevGrounded = false;
    float nextcheck = 0;
    kestrel::Ref<kestrel::CharacterController> controller;
    kestrel::Ref<kestrel::Animator> weaponanimator;
    kestrel::Ref<kestrel::Animator> headanimator;
    kestrel::Ref<playerrotate> rotatescript;
    kestrel::Ref<weaponselector> inventory;
    kestrel::Ref<kestrel::PainFade> _PainFadeScript;
    bool actingStopped_ = false;  // the player went down and its acting behaviours are off
    MissingReferences missing_;
};
