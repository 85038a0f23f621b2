#include "enemies/enemydamage.h"

#include <cmath>

#include "enemies/damage_dealer.h"
#include "mission/gamemanager.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"

using namespace kestrel;

void EnemyDamage::describe(Describe<EnemyDamage>& d) {
    d.field("hitpoints", &EnemyDamage::hitpoints)
        .field("deadbody", &EnemyDamage::deadbody)
        .field("abAds", &EnemyDamage::abAds)
        .op("ApplyDamage", &EnemyDamage::ApplyDamage);
}

void EnemyDamage::onStart() {
    abAds = 1;
}

void EnemyDamage::ApplyDamage(float damage) {
    if (!std::isfinite(damage)) {
        engine().log().warning("EnemyDamage on \"" + gameObject().name() +
                               "\": a hit with damage " + formatShortest(damage) + " is ignored");
        return;
    }
    DealerTally& tally = DamageRecord::current();
    if (hitpoints > 0) tally.hits += 1;
    hitpoints -= damage;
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
