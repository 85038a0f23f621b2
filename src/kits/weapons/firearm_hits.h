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

}  // namespace kestrel
