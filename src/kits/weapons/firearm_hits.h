#pragma once
// Where a ray-cast bullet's damage to characters and vehicles is decided. The firing component
// sends its own "Damage" and "hitvector" messages; what body parts and "Plane" targets take is
// the enemies' rule, which registers itself here (the kit must not know the enemy classes).

namespace kestrel {
class GameObject;
class Transform;

// `hit` is the object of the collider struck; `source` the firing component's node.
using FirearmHitRule = void (*)(GameObject& hit, float weaponDamage, Transform& source);

// Replaces the rule (null: none). Set once at start-up, next to the class registrations.
void setFirearmHitRule(FirearmHitRule rule);
FirearmHitRule firearmHitRule();

// The same hand-over for the kit's physical hits (a grenade's blast, a melee strike): what body
// parts take from a fired body with its own damage figure. The kind says which of the kit's
// weapons dealt it, so the game can tell whose hit it was.
enum class PhysicalHitKind { Projectile, Blast, Strike };
using ProjectileHitRule = void (*)(GameObject& hit, int damage, Transform& projectile,
                                   PhysicalHitKind kind);
void setProjectileHitRule(ProjectileHitRule rule);
ProjectileHitRule projectileHitRule();

// One physical hit: "Damage" to `hit` and its parents, then the projectile rule if one is set.
void dealPhysicalHit(GameObject& hit, float damage, Transform& source,
                     PhysicalHitKind kind = PhysicalHitKind::Projectile);

}  // namespace kestrel
