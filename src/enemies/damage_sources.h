#pragma once
// What each of the player's damage sources does to what it hits: the ray-cast firing component
// of the firearm, the slow-motion projectile and the physical projectile. Body parts of living
// soldiers (LocationDamage on layer 13) take the source's body or head damage; "Plane" targets
// (EnemyDamage) the weapon damage, twice when they also lie on layer 13; a slow-motion projectile
// that reaches someone tagged "People" counts a forbidden hit. A physical projectile (a grenade's
// blast, a rocket) also hurts "Plane" targets, once per projectile however many parts it reaches.
// A hit on a vehicle's part reaches the vehicle's EnemyDamage (on the part or a parent). The attack
// direction sent is always the world's forward axis, never the way the shot went.

// Each names its dealer for the receivers' tallies (damage_dealer.h): the firearm's bullets and
// far shots are the player's firearm; a physical hit is the player's grenade (a blast), knife
// (a strike) or firearm (a fired body).

#include "kits/weapons/firearm_hits.h"
#include "platform/core/game_object.h"

namespace kestrel {
class Transform;
}

// `hit` is the object of the collider the ray struck; `source` the firing component's node.
void firearmHit(kestrel::GameObject& hit, float weaponDamage, kestrel::Transform& source);
void slowMotionProjectileHit(kestrel::GameObject& hit, kestrel::Transform& projectile);
void physicalProjectileHit(kestrel::GameObject& hit, int damage, kestrel::Transform& projectile,
                           kestrel::PhysicalHitKind kind = kestrel::PhysicalHitKind::Projectile);

inline constexpr int kBodyPartLayer = 13;
