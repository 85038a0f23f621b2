#pragma once
// How the weapon kit hands a hit over to the game. A firing component, a blast or a strike sends
// "Damage" up from the struck object first; then every component on the struck object and on its
// parents that implements WeaponHitReceiver is handed the hit, nearest first. The kit knows none
// of the game's classes: what a body part or a vehicle takes from the hit is each receiver's own
// rule, and a receiver tells from `struck` whether the hit is its share (a body part takes only
// hits on itself, a vehicle those on any of its parts).

namespace kestrel {
class GameObject;
class Transform;

// Which of the kit's weapons dealt a physical hit, so the game can tell whose hit it was.
enum class PhysicalHitKind { Projectile, Blast, Strike };

class WeaponHitReceiver {
public:
    virtual ~WeaponHitReceiver() = default;
    // A ray-cast bullet of `damage` struck `struck`; `source` is the firing component's node.
    virtual void takeFirearmHit(GameObject& /*struck*/, float /*damage*/, Transform& /*source*/) {}
    // A fired body, a grenade's blast or a melee strike of `damage` reached `struck`; `source` is
    // the projectile's, the grenade's or the weapon's node.
    virtual void takePhysicalHit(GameObject& /*struck*/, int /*damage*/, Transform& /*source*/,
                                 PhysicalHitKind /*kind*/) {}
};

// Hands a bullet's hit to the receivers of `struck` (the "Damage" message is the caller's).
void handFirearmHit(GameObject& struck, float damage, Transform& source);
void handPhysicalHit(GameObject& struck, int damage, Transform& source,
                     PhysicalHitKind kind = PhysicalHitKind::Projectile);

// One physical hit: "Damage" to `struck` and its parents, then the receivers.
void dealPhysicalHit(GameObject& struck, float damage, Transform& source,
                     PhysicalHitKind kind = PhysicalHitKind::Projectile);

}  // namespace kestrel
