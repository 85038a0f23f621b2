#include "enemies/locationdamage.h"

#include <cmath>

#include "enemies/characterdamage.h"
#include "enemies/damage_dealer.h"
#include "kits/npc/npc_brain.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

using namespace kestrel;

void LocationDamage::describe(Describe<LocationDamage>& d) {
    d.field("AIComponent", &LocationDamage::AIComponent)
        .field("damageMultiplier", &LocationDamage::damageMultiplier)
        .field("damageForce", &LocationDamage::damageForce)
        .field("Headshotdead1", &LocationDamage::Headshotdead1);
}

void LocationDamage::onEnable() {
    myTransform = &transform();
    thisRigidBody = gameObject().getComponent<Rigidbody>();
}

bool LocationDamage::brainEnabled() const {
    NpcBrain* brain = AIComponent.get();
    return brain && brain->enabled();
}

CharacterDamage* LocationDamage::character() const {
    NpcBrain* brain = AIComponent.get();
    return brain ? brain->gameObject().getComponent<CharacterDamage>() : nullptr;
}

void LocationDamage::ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos,
                                 Transform* attacker, bool isPlayer, bool isExplosion, bool head) {
    CharacterDamage* owner = character();
    if (!owner) {
        // Once per part: a scene fault, not something to repeat on every shot.
        if (!saidNoCharacter_)
            engine().log().warning(
                "<color=red>LocationDamage:</color> NPC body part hit without reference to its "
                "main AI script component, please set reference in inspector.");
        saidNoCharacter_ = true;
        return;
    }
    if (!std::isfinite(damage)) {
        engine().log().warning("LocationDamage on \"" + gameObject().name() +
                               "\": a hit with damage " + formatShortest(damage) + " is ignored");
        return;
    }
    Rigidbody* body = thisRigidBody.get();
    owner->ApplyDamage(damage, attackDir, attackerPos, attacker, isPlayer, isExplosion, head, body,
                       damageForce);
    // A hit that is not the player's lands twice (the flags shift as they always have: the head
    // flag becomes the player flag, the explosion flag the head-shot flag).
    if (!isPlayer)
        owner->ApplyRepeatedDamage(damage, attackDir, attackerPos, attacker, head, false,
                                   isExplosion, body, damageForce);
}

void LocationDamage::takeNpcShot(const NpcShot& shot) {
    DamageDealerScope dealer(DamageDealer::Npc);
    ApplyDamage(shot.damage, Vector3(0, 0, 0), shot.shooterPosition, shot.shooter, false, false,
                false);
}

void LocationDamage::onContact(const Contact& contact) {
    if (!brainEnabled() || !contact.collider || !contact.thisCollider) return;
    auto* other = contact.collider->gameObject().getComponent<LocationDamage>();
    if (!other || other->brainEnabled()) return;
    engine().subsystem<PhysicsWorld>().ignoreCollision(*contact.collider, *contact.thisCollider);
}
