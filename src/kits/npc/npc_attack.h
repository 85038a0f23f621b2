#pragma once
// An NPC's gun: fires at most `fireRate` shots a second at a point its brain names. Each shot is
// one ray from the muzzle; whether it goes where it is aimed is drawn from `accuracy`, which
// falls with the distance (full up to `accurateRange`, then down to a tenth of it at `range`).
// A shot that misses is thrown off by a few degrees and may still hit whatever lies that way.
// What the ray hits first decides the effect:
//   - a part or a character that takes NPC shots (NpcShotReceiver): it gets the shot;
//   - anything else: the "Damage" message with the damage, to the hit object and its parents
//     (the player answers it; walls do not).
// Every shot shows the muzzle flash for `muzzleFlashTime` and plays `fireSound`.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace kestrel {
class Collider;
struct RaycastHit;
}  // namespace kestrel

class NpcAttack : public kestrel::Behaviour {
public:
    float fireRate = 2;       // shots per second [Limits: > 0]
    float damage = 10;        // per shot that lands
    float accuracy = 0.8f;    // chance a shot lands at close range, 0..1
    float accurateRange = 8;  // up to here the chance is `accuracy`
    float range = 60;         // the ray's length; at this distance a tenth of `accuracy`
    float missSpread = 4;     // degrees a missed shot is thrown off by, at least
    float muzzleFlashTime = 0.05f;
    kestrel::Ref<kestrel::Transform> muzzle;  // where shots start; the object's own node if unset
    kestrel::Ref<kestrel::GameObject> muzzleFlash;  // shown briefly per shot (the flash "renderer")
    kestrel::AudioClipRef fireSound;

    // Fires at `aimPoint` if the gun is ready; true when a shot went off. Colliders in
    // `ownColliders` are never hit (the shooter's own body parts).
    bool fireAt(kestrel::Vector3 aimPoint, const std::vector<kestrel::Collider*>& ownColliders);
    bool ready() const;
    // The chance a shot at this distance lands.
    float hitChance(float distance) const;
    int shotsFired() const { return shots_; }
    int shotsLanded() const { return landed_; }

    void onDisable() override;

    static void describe(kestrel::Describe<NpcAttack>& d);

private:
    kestrel::Vector3 muzzlePosition() const;
    // The closest hit along the ray that is not one of the shooter's own colliders.
    bool firstHit(kestrel::Vector3 from, kestrel::Vector3 direction,
                  const std::vector<kestrel::Collider*>& ownColliders, kestrel::RaycastHit& hit);
    void deliver(const kestrel::RaycastHit& hit, kestrel::Vector3 direction);
    void flash();
    kestrel::Sequence hideFlashLater();

    float nextShot_ = 0;
    int shots_ = 0;
    int landed_ = 0;
    kestrel::SequenceId flashing_ = 0;
};
