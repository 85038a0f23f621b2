#pragma once
// A body part of an enemy soldier (head, chest, limb: a collider and a ragdoll bone on layer 13)
// that passes the hits it takes on to its character's CharacterDamage, through the character's
// NPC brain. A hit that is not the player's takes effect twice. Living parts stop colliding with
// the parts of dead ragdolls they touch, so the living walk through the dead.

#include "kits/bulletcam/slow_motion_hits.h"
#include "kits/npc/npc_shot.h"
#include "kits/weapons/firearm_hits.h"
#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace kestrel {
class Rigidbody;
}
class NpcBrain;
class CharacterDamage;

class LocationDamage : public kestrel::Behaviour,
                       public NpcShotReceiver,
                       public kestrel::WeaponHitReceiver,
                       public kestrel::SlowMotionHitReceiver {
public:
    kestrel::Ref<NpcBrain> AIComponent;
    float damageMultiplier = 1;  // carried with the part; the damage is passed on unscaled
    float damageForce = 2.75f;
    bool Headshotdead1 = true;  // a head part
    kestrel::Ref<kestrel::Transform> myTransform;
    kestrel::Ref<kestrel::Rigidbody> thisRigidBody;

    void ApplyDamage(float damage, kestrel::Vector3 attackDir, kestrel::Vector3 attackerPos,
                     kestrel::Transform* attacker, bool isPlayer, bool isExplosion, bool head);
    // The character is alive: its brain is set and enabled.
    bool brainEnabled() const;
    CharacterDamage* character() const;

    void takeNpcShot(const NpcShot& shot) override;
    bool takesNpcShots() const override { return brainEnabled(); }
    // The player's hits, taken only when they strike this part itself (damage_sources.h).
    void takeFirearmHit(kestrel::GameObject& struck, float damage,
                        kestrel::Transform& source) override;
    void takePhysicalHit(kestrel::GameObject& struck, int damage, kestrel::Transform& source,
                         kestrel::PhysicalHitKind kind) override;
    void takeSlowMotionHit(kestrel::GameObject& struck, kestrel::Transform& bullet) override;
    void onEnable() override;
    void onContact(const kestrel::Contact& contact) override;

    static void describe(kestrel::Describe<LocationDamage>& d);

private:
    // A hit of the player's on this living part: the head takes `headDamage`.
    void takePlayersHit(float bodyDamage, float headDamage, kestrel::Transform& source);

    kestrel::LogOnce saidNoCharacter_;
};
