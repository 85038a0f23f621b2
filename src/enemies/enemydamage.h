#pragma once
// A plain damageable target (the "Plane" targets and the vehicles): hit points, a wreck made in
// its place, and a kill counted once however many hits land in its last frame. A vehicle is built
// of several colliders (hull, turret, rotor, wings): each part is tagged "Plane" like the root,
// and the damage sources hand a hit on a part to the EnemyDamage of the part or of its nearest
// parent (forPart), so a shot at the rotor hurts the helicopter. Its hits and its kill are scored
// for the dealer of the hit (damage_dealer.h).

#include <vector>

#include "kits/weapons/firearm_hits.h"
#include "platform/core/behaviour.h"
#include "platform/core/reflection.h"
#include "platform/core/template_library.h"

namespace kestrel {
class GameObject;
class Transform;
}  // namespace kestrel

class EnemyDamage : public kestrel::Behaviour, public kestrel::WeaponHitReceiver {
public:
    float hitpoints = 50;
    kestrel::TemplateRef deadbody;
    int abAds = 0;  // 1 from the first frame on; 2 once the kill is counted
    // Scene events called on every hit that is taken, the killing one included (a turret binds
    // its OnDamage here, so the first hit wakes it).
    std::vector<kestrel::Binding> onHit;

    // A damage that is not a finite number is refused with one log line.
    void ApplyDamage(float damage);
    // A blast or a thrown body (a grenade, a rocket) reaches every part of a vehicle near it, but
    // hurts the vehicle once: a second part struck by the same `source` only adds what it would
    // take beyond the first, so the vehicle takes the largest of the amounts.
    void ApplyPhysicalDamage(float damage, kestrel::Transform& source);

    // The receiver a hit on `part` reaches: its own EnemyDamage, or the nearest parent's.
    static EnemyDamage* forPart(kestrel::GameObject& part);

    // The player's hits on a "Plane" part whose receiver this is (damage_sources.h).
    void takeFirearmHit(kestrel::GameObject& struck, float damage,
                        kestrel::Transform& source) override;
    void takePhysicalHit(kestrel::GameObject& struck, int damage, kestrel::Transform& source,
                         kestrel::PhysicalHitKind kind) override;

    void onStart() override;

    static void describe(kestrel::Describe<EnemyDamage>& d);

private:
    // A hit on `struck` is this target's: a "Plane" part whose nearest EnemyDamage is this.
    bool takesHitOn(kestrel::GameObject& struck);

    kestrel::Ref<kestrel::Transform> lastSource_;
    float takenFromLastSource_ = 0;
};
