#include "kits/weapons/firearm_hits.h"

#include "platform/core/messages.h"

namespace kestrel {

namespace {
FirearmHitRule currentRule = nullptr;
ProjectileHitRule currentProjectileRule = nullptr;
}  // namespace

void setFirearmHitRule(FirearmHitRule rule) {
    currentRule = rule;
}
FirearmHitRule firearmHitRule() {
    return currentRule;
}

void setProjectileHitRule(ProjectileHitRule rule) {
    currentProjectileRule = rule;
}
ProjectileHitRule projectileHitRule() {
    return currentProjectileRule;
}

void dealPhysicalHit(GameObject& hit, float damage, Transform& source, PhysicalHitKind kind) {
    sendMessageUpwards(hit, "Damage", damage, Receiver::Optional);
    if (currentProjectileRule) currentProjectileRule(hit, int(damage), source, kind);
}

}  // namespace kestrel
