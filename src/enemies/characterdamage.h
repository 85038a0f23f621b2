#pragma once
// The hit points of an enemy soldier, on its root next to its NPC brain. Every hit comes through
// ApplyDamage: it pays coins and counts head and body shots, provokes the brain once the
// soldier is worn down, lowers the hit points (a shot from behind by the player at close range
// counts 32 times), and below 2 hit points counts the kill and kills: a soldier of at most one
// rigid body is swapped for its corpse template, posed like it; a ragdoll rig goes limp in
// place, its gun dropping from its hand. A hit on a soldier already at 0 or less is a hit on
// someone who must not be shot: it sets GameManager::PeopleKill, unless the enemies dealt it.
//
// The frame hook switches a ragdoll rig between animated (kinematic bones that only answer
// queries, gun in hand) and physical (bones simulated and jointed, a loose gun made from
// `gunItem`), by `ragdollActive`.

#include <vector>

#include "kits/bulletcam/slow_motion_hits.h"
#include "kits/npc/npc_shot.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/template_library.h"
#include "platform/core/transform.h"

namespace kestrel {
class Rigidbody;
}
class NpcBrain;
class NpcBodyRemoval;

class CharacterDamage : public kestrel::Behaviour,
                        public NpcShotReceiver,
                        public kestrel::SlowMotionHitReceiver {
public:
    kestrel::Ref<NpcBrain> AIComponent;
    kestrel::Ref<NpcBodyRemoval> RemoveBodyComponent;
    float hitPoints = 100;
    float initialHitPoints = 0;
    float attackForce = 2.75f;
    kestrel::TemplateRef gunItem;
    kestrel::Ref<kestrel::Transform> gunObj;
    kestrel::Ref<kestrel::GameObject> gunInst;
    kestrel::Vector3 gunItemRotation{0, 180, 180};
    std::vector<kestrel::Ref<kestrel::Rigidbody>> bodies;
    bool ragdollActive = false;
    bool ragdollState = false;
    kestrel::TemplateRef deadReplacement;
    kestrel::Ref<kestrel::Transform> dead;
    bool notParent = false;
    bool removeBody = false;
    float bodyStayTime = 15;
    bool sloMoBackstab = true;
    kestrel::Vector3 attackerPos2{0, 0, 0};
    kestrel::Vector3 attackDir2{0, 0, 0};
    kestrel::Ref<kestrel::Transform> myTransform;
    bool explosionCheck = false;
    int raymask = 1 << 13;  // the layer of NPC body parts
    float damagecout = 0;

    // The only entry for damage. `attacker` and `hitBody` may be none; `bodyForce` only travels
    // on to RagDollDie. A damage that is not a finite number is refused with one log line.
    void ApplyDamage(float damage, kestrel::Vector3 attackDir, kestrel::Vector3 attackerPos,
                     kestrel::Transform* attacker, bool isPlayer, bool isExplosion, bool headshoot,
                     kestrel::Rigidbody* hitBody, float bodyForce);
    // The same hit landing a second time (a body-part hit by anyone but the player): it takes
    // effect in full, but the dealer's tally does not count it as a further hit.
    void ApplyRepeatedDamage(float damage, kestrel::Vector3 attackDir, kestrel::Vector3 attackerPos,
                             kestrel::Transform* attacker, bool isPlayer, bool isExplosion,
                             bool headshoot, kestrel::Rigidbody* hitBody, float bodyForce);
    void Die();
    void RagDollDie(kestrel::Rigidbody* hitBody, float bodyForce);
    kestrel::Sequence ApplyForce(kestrel::Ref<kestrel::Rigidbody> body, float force);
    // Poses `dst` and, by child names, its children like `src` and its children.
    static void CopyTransformsRecurse(kestrel::Transform& src, kestrel::Transform& dst);

    // An NPC's shot straight at the character (not at one of its parts).
    void takeNpcShot(const NpcShot& shot) override;
    // A character already down takes no more NPC shots: the shot stops on it.
    bool takesNpcShots() const override;
    // The player's far shot reaching a bystander ("People") is a forbidden hit: it sets
    // GameManager::PeopleKill and hurts no one.
    void takeSlowMotionHit(kestrel::GameObject& struck, kestrel::Transform& bullet) override;

    void onEnable() override;
    void onFrame() override;

    static void describe(kestrel::Describe<CharacterDamage>& d);

private:
    void payCoins(float amount);
    void provoke(kestrel::Transform* attacker, bool isPlayer, bool isExplosion);
    void leaveTheLiving();
    void setUpRemoval();
    void pushCorpse();
    kestrel::Vector3 fromBelowAttacker() const;

    bool repeating_ = false;  // the call under way is ApplyRepeatedDamage's
};
