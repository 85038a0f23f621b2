#pragma once
// A close-range attacker: within reach of the player it shows its muzzle flash, plays its attack
// animation, turns its body toward him (yaw only) and lowers a health slider by `damage` at most
// once per `fireRate` seconds, with a positioned attack sound. Out of reach the flash is hidden.
// The level scripts switch it on as the player comes near.

#include "platform/animation/animation_clip.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/slider.h"

class enemyai : public kestrel::Behaviour {
public:
    float attackDist = 5;  // within this distance of the player it attacks (the edge included)
    kestrel::Ref<kestrel::Transform>
        player;             // the object named "Player", found before the first frame
    float fireRate = 0.5f;  // seconds between hits
    float nextFire = 0;     // game time of the next hit, at the earliest
    float damage = 0;       // taken off the slider per hit
    kestrel::AnimationClipRef attackAnim;
    kestrel::Ref<kestrel::Transform> enemy;  // the soldier's body: it turns and plays the animation
    kestrel::AudioClipRef enemyattack;
    kestrel::Ref<kestrel::Slider> mainSlider;
    kestrel::Ref<kestrel::GameObject> muzzle;  // shown only while attacking

    void onStart() override;
    void onFrame() override;
    void Attack();
    // A positioned one-shot: a temporary "One shot audio" object plays `clip` at `position`, and
    // the soldier's own source plays it too, softer.
    void PlayAudioClip(const kestrel::AudioClipRef& clip, kestrel::Vector3 position, float volume);

    static void describe(kestrel::Describe<enemyai>& d);

private:
    void setMuzzle(bool shown);
    kestrel::LogOnce warned_;
};
