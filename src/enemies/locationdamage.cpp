/*
 * Passes hits on one body part of an NPC to the CharacterDamage on its brain's object. The
 * player's hits enter by three methods that drop them unless the brain is enabled, open a dealer
 * scope and meet in takePlayersHit, where Headshotdead1 chooses the head or the body amount. NPC
 * shots go straight to ApplyDamage, which both routes share and which alone calls the character.
 * Contacts are handled apart and deal no damage.
 */
#include "enemies/locationdamage.h"

#include <cmath>

#include "enemies/characterdamage.h"
#include "enemies/damage_dealer.h"
#include "enemies/damage_sources.h"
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

void LocationDamage::takePlayersHit(float bodyDamage, float headDamage, Transform& source) {
    const bool head = Headshotdead1;
    // The direction is a fixed vector, not worked out from the source; the player flag keeps
    // ApplyDamage from landing the hit a second time.
    ApplyDamage(head ? headDamage : bodyDamage, {0, 0, 1}, source.position(), &source, true, false,
                head);
}

void LocationDamage::takeFirearmHit(GameObject& struck, float damage, Transform& source) {
    if (&struck != &gameObject() || struck.layer() != kBodyPartLayer || !brainEnabled()) return;
    DamageDealerScope dealer(DamageDealer::PlayerFirearm);
    // With damage 40 a body part takes 170 and a head 200.
    takePlayersHit(damage + 130, damage * 5, source);
}

void LocationDamage::takePhysicalHit(GameObject& struck, int damage, Transform& source,
                                     PhysicalHitKind kind) {
    // No layer test here, unlike firearm hits: a blast counts on a part of any layer.
    if (&struck != &gameObject() || !brainEnabled()) return;
    DamageDealerScope dealer(dealerOf(kind));
    takePlayersHit(float(damage), float(damage) * 10, source);
}

void LocationDamage::takeSlowMotionHit(GameObject& struck, Transform& bullet) {
    // A bystander's part counts as the bystander (CharacterDamage), not as a soldier's.
    if (&struck != &gameObject() || struck.tag() == "People" || !brainEnabled()) return;
    DamageDealerScope dealer(DamageDealer::PlayerFirearm);
    takePlayersHit(200, 1000, bullet);
}

CharacterDamage* LocationDamage::character() const {
    // A disabled brain still leads to its character here, so takeNpcShot, which has no brain
    // check, still gets through.
    NpcBrain* brain = AIComponent.get();
    return brain ? brain->gameObject().getComponent<CharacterDamage>() : nullptr;
}

void LocationDamage::ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos,
                                 Transform* attacker, bool isPlayer, bool isExplosion, bool head) {
    CharacterDamage* owner = character();
    if (!owner) {
        // Once per part: a scene fault, not something to repeat on every shot.
        saidNoCharacter_.warning(
            engine().log(),
            "<color=red>LocationDamage:</color> NPC body part hit without reference to its "
            "main AI script component, please set reference in inspector.");
        return;
    }
    // Stopped here so that neither of the two calls below receives it.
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
    // The head flag is false even on a head part, and isPlayer being false makes ApplyDamage land
    // the shot twice.
    ApplyDamage(shot.damage, Vector3(0, 0, 0), shot.shooterPosition, shot.shooter, false, false,
                false);
}

void LocationDamage::onContact(const Contact& contact) {
    if (!brainEnabled() || !contact.collider || !contact.thisCollider) return;
    auto* other = contact.collider->gameObject().getComponent<LocationDamage>();
    // Goes on only when this part's brain is enabled and the other's is missing or disabled; from
    // then on this pair of colliders is ignored, so the active soldier is not blocked by that
    // part.
    if (!other || other->brainEnabled()) return;
    engine().subsystem<PhysicsWorld>().ignoreCollision(*contact.collider, *contact.thisCollider);
}
