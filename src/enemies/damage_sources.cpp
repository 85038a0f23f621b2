#include "enemies/damage_sources.h"

#include "enemies/damage_dealer.h"
#include "enemies/enemydamage.h"
#include "enemies/locationdamage.h"
#include "mission/gamemanager.h"

using namespace kestrel;

namespace {

const Vector3 kWorldForward{0, 0, 1};

// The part of a living soldier, or none.
LocationDamage* livingPart(GameObject& hit) {
    auto* part = hit.getComponent<LocationDamage>();
    return part && part->brainEnabled() ? part : nullptr;
}

void hitPart(LocationDamage& part, float bodyDamage, float headDamage, Transform& source) {
    bool head = part.Headshotdead1;
    part.ApplyDamage(head ? headDamage : bodyDamage, kWorldForward, source.position(), &source,
                     true, false, head);
}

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

}  // namespace

void firearmHit(GameObject& hit, float weaponDamage, Transform& source) {
    DamageDealerScope dealer(DamageDealer::PlayerFirearm);
    bool onPartLayer = hit.layer() == kBodyPartLayer;
    if (onPartLayer)
        if (LocationDamage* part = livingPart(hit))
            hitPart(*part, weaponDamage + 130, weaponDamage * 5, source);
    if (hit.tag() != "Plane") return;
    EnemyDamage* target = EnemyDamage::forPart(hit);
    if (!target) return;
    if (onPartLayer) target->ApplyDamage(weaponDamage);
    target->ApplyDamage(weaponDamage);
}

void slowMotionProjectileHit(GameObject& hit, Transform& projectile) {
    DamageDealerScope dealer(DamageDealer::PlayerFirearm);
    if (hit.tag() == "People") {
        GameManager::PeopleKill = true;
        return;
    }
    if (LocationDamage* part = livingPart(hit)) hitPart(*part, 200, 1000, projectile);
}

void physicalProjectileHit(GameObject& hit, int damage, Transform& projectile,
                           PhysicalHitKind kind) {
    DamageDealerScope dealer(dealerOf(kind));
    if (LocationDamage* part = livingPart(hit))
        hitPart(*part, float(damage), float(damage) * 10, projectile);
    // A grenade's blast or a rocket wrecks vehicles too: their hit points take the damage as it is.
    if (hit.tag() == "Plane")
        if (EnemyDamage* target = EnemyDamage::forPart(hit))
            target->ApplyPhysicalDamage(float(damage), projectile);
}
