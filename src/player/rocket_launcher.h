#pragma once
// A weapon of the player's list beside the firearms: a shoulder launcher that fires the weapon
// kit's rocket at what the crosshair is on. It talks to the weapon selector as the firearm does
// (its reserve at first activation and after each reload, the loaded count every frame, no
// weapon change while it reloads, the crosshair while it is ready) and answers "doRetract",
// "doNormal" and "pickAmmo". Put away in the middle of a reload, it comes back and reloads anew.
// Pressed against a wall, with the muzzle in it, the rocket leaves from the eye and meets the wall.

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/template_library.h"

class weaponselector;

class RocketLauncher : public kestrel::Behaviour {
public:
    kestrel::TemplateRef rocket;              // the fired rocket (the weapon kit's Rocket)
    kestrel::Ref<kestrel::Transform> muzzle;  // where rockets leave
    kestrel::Ref<kestrel::Transform> aim;     // the player's eye: rockets fly to what it looks at
    kestrel::Ref<kestrel::Transform> player;  // carries the weapon selector
    int ammo = 12;                            // rockets in reserve
    int currentammo = 4;                      // loaded; the first value is the launcher's capacity
    float fireInterval = 0.8f;                // seconds between two rockets at least
    float reloadTime = 2.5f;                  // seconds
    float range = 300;  // farthest aim point; beyond it rockets fly along the look
    kestrel::AudioClipRef fireSound, reloadSound;
    kestrel::Ref<kestrel::AudioSource> audio;

    void doRetract();
    void doNormal();
    void pickAmmo(int inventoryAmmo) { ammo = inventoryAmmo; }

    bool reloading() const { return reloading_; }
    int rocketsFired() const { return rocketsFired_; }

    void onStart() override;
    void onDisable() override;
    void onFrame() override;

    static void describe(kestrel::Describe<RocketLauncher>& d);

private:
    void fire();
    void reload();
    kestrel::Sequence reloadSequence();
    kestrel::Vector3 launchPoint() const;
    kestrel::Vector3 aimPoint(kestrel::Vector3 from) const;
    void play(const kestrel::AudioClipRef& clip);

    kestrel::Ref<weaponselector> inventory_;
    int capacity_ = 4;
    float nextShot_ = 0;  // game time
    bool ready_ = false;  // shown and not put away
    bool reloading_ = false;
    int rocketsFired_ = 0;
};
