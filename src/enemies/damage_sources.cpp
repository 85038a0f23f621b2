/*
 * Translates the kind of a physical hit into the player's dealer to tally it under; an unlisted
 * kind counts as the firearm.
 */
#include "enemies/damage_sources.h"

using namespace kestrel;

DamageDealer dealerOf(PhysicalHitKind kind) {
    switch (kind) {
        case PhysicalHitKind::Blast:
            return DamageDealer::PlayerGrenade;
        case PhysicalHitKind::Strike:
            return DamageDealer::PlayerKnife;
        case PhysicalHitKind::Projectile:
            return DamageDealer::PlayerFirearm;
    }
    return DamageDealer::PlayerFirearm;
}
