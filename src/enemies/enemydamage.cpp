/*
 * Turns hits into lost hit points, scores and finally the wreck. The player's hits come in through
 * takeFirearmHit or takePhysicalHit, which check that the struck part belongs here and open a
 * dealer scope first, since ApplyDamage scores to the record current at that moment. Physical hits
 * pass through ApplyPhysicalDamage on the way, which trims repeats from one source.
 */
#include "enemies/enemydamage.h"

#include <cmath>

#include "enemies/damage_dealer.h"
#include "enemies/damage_sources.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/messages.h"
#include "state/gamemanager.h"

using namespace kestrel;

void EnemyDamage::describe(Describe<EnemyDamage>& d) {
    d.field("hitpoints", &EnemyDamage::hitpoints)
        .field("deadbody", &EnemyDamage::deadbody)
        .field("abAds", &EnemyDamage::abAds)
        .field("onHit", &EnemyDamage::onHit)
        .op("ApplyDamage", &EnemyDamage::ApplyDamage);
}

EnemyDamage* EnemyDamage::forPart(GameObject& part) {
    return part.getComponentInParent<EnemyDamage>();
}

bool EnemyDamage::takesHitOn(GameObject& struck) {
    return struck.tag() == "Plane" && forPart(struck) == this;
}

void EnemyDamage::takeFirearmHit(GameObject& struck, float damage, Transform&) {
    if (!takesHitOn(struck)) return;
    DamageDealerScope dealer(DamageDealer::PlayerFirearm);
    // A part on kBodyPartLayer takes the damage twice, as two hits: 20 costs 40 hit points and
    // runs onHit twice.
    if (struck.layer() == kBodyPartLayer) ApplyDamage(damage);
    ApplyDamage(damage);
}

void EnemyDamage::takePhysicalHit(GameObject& struck, int damage, Transform& source,
                                  PhysicalHitKind kind) {
    // A grenade's blast or a rocket wrecks vehicles too: their hit points take the damage as it is.
    if (!takesHitOn(struck)) return;
    DamageDealerScope dealer(dealerOf(kind));
    ApplyPhysicalDamage(float(damage), source);
}

void EnemyDamage::onStart() {
    // Arms the kill count: ApplyDamage counts a kill only while this is 1.
    abAds = 1;
}

void EnemyDamage::ApplyDamage(float damage) {
    // A NaN would make hitpoints NaN, fail the `hitpoints > 0` test below and destroy the target
    // at once.
    if (!std::isfinite(damage)) {
        engine().log().warning("EnemyDamage on \"" + gameObject().name() +
                               "\": a hit with damage " + formatShortest(damage) + " is ignored");
        return;
    }
    DealerTally& tally = DamageRecord::current();
    // Tested before the subtraction, so the killing hit counts but later ones on a dead target do
    // not.
    if (hitpoints > 0) tally.hits += 1;
    hitpoints -= damage;
    // A copy: a bound operation may change this target's bindings.
    const std::vector<Binding> bindings = onHit;
    for (const Binding& binding : bindings)
        invoke(binding, engine().log());
    if (hitpoints > 0) return;
    if (!deadbody.empty())
        engine().instantiate(deadbody.name, transform().position(), transform().rotation());
    if (abAds == 1) {
        GameManager::EnemiesKill += 1;
        tally.kills += 1;
        abAds = 2;
    }
    engine().destroy(gameObject());
}

void EnemyDamage::ApplyPhysicalDamage(float damage, Transform& source) {
    if (!std::isfinite(damage)) return ApplyDamage(damage);  // refused there, with its line
    if (lastSource_.get() != &source) {
        lastSource_ = &source;
        takenFromLastSource_ = 0;
    }
    // Parts struck for 40, 60 and 50 by one source cost 40, 20 and nothing: 60 in all.
    const float more = damage - takenFromLastSource_;
    if (more <= 0) return;
    takenFromLastSource_ = damage;
    ApplyDamage(more);
}
