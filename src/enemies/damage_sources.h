#pragma once
// What each of the player's damage sources does to what it hits. The weapon kit and the bullet
// camera hand their hits to the receivers on the struck object and its parents
// (kits/weapons/firearm_hits.h, kits/bulletcam/slow_motion_hits.h); the rules live with the
// receivers:
//   - a body part of a living soldier (LocationDamage, struck itself) takes the source's body or
//     head damage: a bullet only on layer 13, weapon damage + 130 or × 5; the slow-motion
//     projectile 200 or 1000; a physical hit its damage or × 10;
//   - a "Plane" target (the EnemyDamage of the struck part or its nearest parent) takes a bullet's
//     weapon damage, twice when the part lies on layer 13; a physical hit (a grenade's blast, a
//     rocket) hurts it once per projectile however many parts it reaches;
//   - a slow-motion projectile that reaches someone tagged "People" (CharacterDamage) counts a
//     forbidden hit, and hurts no one.
// The attack direction sent is always the world's forward axis, never the way the shot went.
// Each names its dealer for the receivers' tallies (damage_dealer.h): the firearm's bullets and
// far shots are the player's firearm; a physical hit is the player's grenade (a blast), knife
// (a strike) or firearm (a fired body).

#include "enemies/damage_dealer.h"
#include "kits/weapons/firearm_hits.h"

inline constexpr int kBodyPartLayer = 13;

DamageDealer dealerOf(kestrel::PhysicalHitKind kind);
