/*
 * Turns each hit into rewards, a provoked brain, lost hit points and, below 2 of them, a death.
 * ApplyDamage stores the attacker's position, the direction and the explosion flag in members,
 * because Die, pushCorpse and the delayed ApplyForce read them from there instead of taking them
 * as arguments. The number of rigid bodies gathered in onEnable picks the way of dying and decides
 * whether onFrame has work to do. Tallies go to the dealer whose scope is open during the call, so
 * a damage source must open its DamageDealerScope first.
 */
#include "enemies/characterdamage.h"

#include <cmath>

#include "enemies/damage_dealer.h"
#include "kits/npc/components_in_tree.h"
#include "kits/npc/npc_attack.h"
#include "kits/npc/npc_body_removal.h"
#include "kits/npc/npc_brain.h"
#include "kits/npc/npc_registry.h"
#include "kits/npc/npc_spawner.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/profile/profile_store.h"
#include "state/gamemanager.h"

using namespace kestrel;

namespace {

// Goes depth first, an object's own bodies before those of its children. It serves the corpse,
// whose bodies are not in the soldier's `bodies` list.
void everyBodyOf(GameObject& object, const std::function<void(Rigidbody&)>& visit) {
    for (Rigidbody* body : object.getComponents<Rigidbody>())
        visit(*body);
    for (Transform* child : object.transform().children())
        everyBodyOf(child->gameObject(), visit);
}

}  // namespace

// State worked out at run time stays off this list: onEnable fills initialHitPoints and bodies,
// onFrame sets ragdollState and gunInst.
void CharacterDamage::describe(Describe<CharacterDamage>& d) {
    d.field("AIComponent", &CharacterDamage::AIComponent)
        .field("RemoveBodyComponent", &CharacterDamage::RemoveBodyComponent)
        .field("hitPoints", &CharacterDamage::hitPoints)
        .field("attackForce", &CharacterDamage::attackForce)
        .field("gunItem", &CharacterDamage::gunItem)
        .field("gunObj", &CharacterDamage::gunObj)
        .field("gunItemRotation", &CharacterDamage::gunItemRotation)
        .field("ragdollActive", &CharacterDamage::ragdollActive)
        .field("deadReplacement", &CharacterDamage::deadReplacement)
        .field("notParent", &CharacterDamage::notParent)
        .field("removeBody", &CharacterDamage::removeBody)
        .field("bodyStayTime", &CharacterDamage::bodyStayTime)
        .field("sloMoBackstab", &CharacterDamage::sloMoBackstab)
        .field("raymask", &CharacterDamage::raymask);
}

void CharacterDamage::onEnable() {
    myTransform = &transform();
    RemoveBodyComponent = gameObject().getComponent<NpcBodyRemoval>();
    // A living character is never removed.
    if (NpcBodyRemoval* removal = RemoveBodyComponent.get(); removal && removeBody)
        removal->setEnabled(false);
    if (!AIComponent) AIComponent = gameObject().getComponent<NpcBrain>();
    // The full strength that provoke measures wear against, taken at each enabling: a soldier
    // enabled with 80 points counts as worn down below 52.
    initialHitPoints = hitPoints;
    std::vector<Rigidbody*> found;
    componentsInActiveTree(gameObject(), found);
    // Two or more bodies make a ragdoll rig. ApplyDamage chooses between Die and RagDollDie by
    // this count, and onFrame leaves smaller ones alone.
    bodies.assign(found.begin(), found.end());
}

// Keeps two stored totals in step: each is read, raised by the same amount and written back.
void CharacterDamage::payCoins(float amount) {
    ProfileStore& profile = engine().profile();
    profile.setFloat("CoinCollectedEnm", profile.getFloat("CoinCollectedEnm") + amount);
    profile.setFloat("CoinCollected", profile.getFloat("CoinCollected") + amount);
}

void CharacterDamage::ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos,
                                  Transform* attacker, bool isPlayer, bool isExplosion,
                                  bool headshoot, Rigidbody* hitBody, float bodyForce) {
    // A NaN would pass every comparison below as false and be stored in hitPoints, which could
    // then never test below 2, so the soldier could not die.
    if (!std::isfinite(damage)) {
        engine().log().warning("CharacterDamage on \"" + gameObject().name() +
                               "\": a hit with damage " + formatShortest(damage) + " is ignored");
        return;
    }
    // The dealer's tally counts as the shared counters do, and the hit once.
    DealerTally& tally = DamageRecord::current();
    // Read and cleared at once, so that a further hit set off before this call returns counts as a
    // hit of its own.
    const bool newHit = !repeating_;
    repeating_ = false;
    // 1. Rewards, judged against the hit points before this hit.
    if (headshoot) {
        // The comparison is strict: against 100 hit points a head shot of 130 pays, one of exactly
        // 100 does not.
        if (damage > hitPoints) {
            GameManager::HeadShots += 1;
            tally.headShots += 1;
            payCoins(100);
        }
    } else {
        damagecout += damage;
        if (damagecout > 99) {
            payCoins(50);
            GameManager::BodyShots += 1;
            tally.bodyShots += 1;
        }
    }
    // 2. Someone already down must not be shot: by the player. The enemies' own fire landing on
    // a body that is down (a soldier's second landing, a burst into a corpse) is not the
    // player's forbidden hit and must not fail the mission.
    if (hitPoints <= 0) {
        if (!byTheEnemy(DamageDealerScope::current())) GameManager::PeopleKill = true;
        return;
    }
    if (newHit) tally.hits += 1;
    NpcBrain* brain = AIComponent.get();
    // 3. Worn down, it turns on whoever hit it.
    provoke(attacker, isPlayer, isExplosion);
    // 4.
    if (hitPoints - damage < 0) {
        hitPoints = 0;
    } else if (brain && brain->playerIsBehind) {
        // With 100 hit points and a damage of 10 this leaves -220, where the plain branch would
        // leave 90. Step 6 takes a negative value as dead just like 0.
        hitPoints = hitPoints - 32 * damage;
        engine().log().info("player shot");
        if (sloMoBackstab) engine().log().info("dead person");
    } else {
        hitPoints = hitPoints - damage;
    }
    // 5.
    attackerPos2 = attackerPos;
    attackDir2 = attackDir;
    explosionCheck = isExplosion;
    if (brain) brain->lastAttackedTime = engine().time().time();
    // 6. Below 2 is dead; every such hit counts a kill.
    if (hitPoints < 2) {
        GameManager::EnemiesKill += 1;
        tally.kills += 1;
        // A remainder of 1 is enough to get here: 41 points less a damage of 40. The ragdollActive
        // test keeps a rig that has already fallen from starting its fall again.
        if (bodies.size() <= 1)
            Die();
        else if (!ragdollActive)
            RagDollDie(hitBody, bodyForce);
    }
}

void CharacterDamage::ApplyRepeatedDamage(float damage, Vector3 attackDir, Vector3 attackerPos,
                                          Transform* attacker, bool isPlayer, bool isExplosion,
                                          bool headshoot, Rigidbody* hitBody, float bodyForce) {
    repeating_ = true;
    ApplyDamage(damage, attackDir, attackerPos, attacker, isPlayer, isExplosion, headshoot, hitBody,
                bodyForce);
    // ApplyDamage clears the flag when it reads it, but a refused damage returns before that
    // point; without this reset the next ordinary hit would go untallied.
    repeating_ = false;
}

// Sets a new target and alreadyDamaged together, and while that flag is set later hits change
// nothing. Explosions and hits without an attacker provoke no one.
void CharacterDamage::provoke(Transform* attacker, bool isPlayer, bool isExplosion) {
    NpcBrain* brain = AIComponent.get();
    if (!brain || brain->alreadyDamaged || brain->huntPlayer || !attacker || isExplosion) return;
    // The current hit is not yet subtracted here. Starting from 100 with hits of 20, the first two
    // see shares of 1.0 and 0.8 and change nothing; the third sees 0.6 and provokes. The test for
    // 0 guards the division.
    if (!(initialHitPoints != 0 && hitPoints / initialHitPoints < 0.65f)) return;
    if (isPlayer) {
        if (brain->ignoreFriendlyFire) return;
        GameObject* player = brain->playerObj.get();
        brain->target = player ? &player->transform() : nullptr;
        brain->playerAttacked = true;
        // Cleared so that the brain of an earlier NPC target does not stay paired with the
        // player's transform.
        brain->targetBrain = nullptr;
        brain->alreadyDamaged = true;
        return;
    }
    NpcBrain* theirs = attacker->gameObject().getComponent<NpcBrain>();
    // Fire from the same faction, or from an attacker without a brain on its own object, is let
    // pass.
    if (!theirs || theirs->factionNum == brain->factionNum) return;
    brain->target = attacker;
    brain->targetBrain = theirs;
    brain->targetEyeHeight = theirs->eyeHeight;
    brain->alreadyDamaged = true;
}

void CharacterDamage::takeSlowMotionHit(GameObject& struck, Transform&) {
    // Comparing addresses limits this to a hit on the root object itself; a struck child part does
    // not count here.
    if (&struck == &gameObject() && struck.tag() == "People") GameManager::PeopleKill = true;
}

bool CharacterDamage::takesNpcShots() const {
    return hitPoints > 0;
}

void CharacterDamage::takeNpcShot(const NpcShot& shot) {
    // Must be open before ApplyDamage runs: it sends the tally to Npc and keeps a shot into a
    // fallen soldier from setting PeopleKill.
    DamageDealerScope dealer(DamageDealer::Npc);
    ApplyDamage(shot.damage, shot.direction, shot.shooterPosition, shot.shooter, true, false, false,
                nullptr, 0);
}

// Off the live set and out of the spawner's count; the legs and the brain's sequences stop.
void CharacterDamage::leaveTheLiving() {
    NpcBrain* brain = AIComponent.get();
    if (!brain) return;
    if (NpcRegistry* registry = brain->registry()) registry->unregisterNpc(*brain);
    if (NpcSpawner* spawner = brain->spawner.get(); spawner && brain->spawned)
        spawner->unregisterSpawned(*brain);
    if (NavMeshAgent* agent = brain->agent.get()) agent->stop();
    brain->stopAllSequences();
}

void CharacterDamage::setUpRemoval() {
    NpcBodyRemoval* removal = RemoveBodyComponent.get();
    if (!removal) return;
    if (removeBody) {
        removal->setEnabled(true);
        removal->setStayTime(bodyStayTime);
    } else {
        removal->setEnabled(false);
    }
}

// The push starts from a point 2.5 below the attacker, which gives it lift. Attacker at (0, 0, 0)
// and soldier at (0, 0, 5): the way is (0, 2.5, 5), normalized about (0, 0.45, 0.89). If both
// points coincide, the push goes straight up.
Vector3 CharacterDamage::fromBelowAttacker() const {
    Vector3 below = attackerPos2 - Vector3(0, 2.5f, 0);
    Vector3 way = transform().position() - below;
    return glm::length(way) > 0 ? glm::normalize(way) : Vector3(0, 1, 0);
}

void CharacterDamage::Die() {
    leaveTheLiving();
    if (deadReplacement.empty()) return;  // stays where it is, frozen
    GameObject* corpse =
        engine().instantiate(deadReplacement.name, transform().position(), transform().rotation());
    if (!corpse) return;  // the template's error line says why
    dead = &corpse->transform();
    // Repointed before setUpRemoval, so that the stay time goes to the corpse and not to the
    // soldier about to be destroyed.
    RemoveBodyComponent = corpse->getComponent<NpcBodyRemoval>();
    CopyTransformsRecurse(transform(), corpse->transform());
    pushCorpse();
    setUpRemoval();
    // Destruction comes last because the posing and the push above still read this soldier's
    // transform. With notParent set the parent goes instead, and the soldier with it.
    GameObject* gone = &gameObject();
    if (notParent && transform().parent()) gone = &transform().parent()->gameObject();
    engine().destroy(*gone);
}

void CharacterDamage::pushCorpse() {
    auto& physics = engine().subsystem<PhysicsWorld>();
    physics.syncTransforms();  // the corpse was just posed
    RaycastHit hit;
    // A zero direction gives nothing to sweep along, so the cast is skipped and the fallback below
    // does the pushing.
    bool struck = glm::length(attackDir2) > 0 &&
                  physics.sphereCast(attackerPos2, 0.2f, attackDir2, hit, 750, uint32_t(raymask));
    // The body met by the sweep takes the whole push alone. A direction whose x is 0 goes on to
    // the fallback even when a body was met.
    if (struck && hit.rigidbody && attackDir2.x != 0) {
        hit.rigidbody->addForce(attackDir2 * 10.0f, ForceMode::Impulse);
        return;
    }
    Transform* corpse = dead.get();
    if (!corpse) return;
    Vector3 here = transform().position();
    // In a blast each body gets its own random impulse; after any other hit only bodies named
    // "Chest" are pushed, straight away from the attacker.
    everyBodyOf(corpse->gameObject(), [&](Rigidbody& body) {
        if (explosionCheck) {
            body.addForce(fromBelowAttacker() * engine().random().range(4.5f, 7.5f),
                          ForceMode::Impulse);
        } else if (body.gameObject().name() == "Chest") {
            Vector3 way = here - attackerPos2;
            if (glm::length(way) > 0)
                body.addForce(glm::normalize(way) * 10.0f, ForceMode::Impulse);
        }
    });
}

void CharacterDamage::RagDollDie(Rigidbody* hitBody, float bodyForce) {
    leaveTheLiving();
    NpcBrain* brain = AIComponent.get();
    if (brain) {
        if (Animator* animator = brain->animator.get()) animator->setEnabled(false);
    }
    // This only requests the fall. onFrame acts on the flag when it next runs, freeing the bones
    // and dropping the gun.
    ragdollActive = true;
    if (brain) {
        if (NpcAttack* attack = brain->attack.get()) {
            if (GameObject* flash = attack->muzzleFlash.get()) flash->setActive(false);
            attack->setEnabled(false);
        }
        brain->stopAllSequences();
        if (NavMeshAgent* agent = brain->agent.get()) agent->setEnabled(false);
        brain->setEnabled(false);
    }
    // Started on this component and not on the brain, whose sequences have just been stopped.
    startSequence(ApplyForce(hitBody, bodyForce));
    setUpRemoval();
}

Sequence CharacterDamage::ApplyForce(Ref<Rigidbody> body, float /*force*/) {
    // Gives onFrame time to take the bones out of kinematic mode; an impulse on a kinematic body
    // moves nothing. The struck body is looked up again after the wait, as it may be gone by then.
    co_await wait(0.02f);
    if (explosionCheck) {
        for (const Ref<Rigidbody>& each : bodies)
            if (Rigidbody* bone = each.get())
                bone->addForce(fromBelowAttacker() * engine().random().range(2.5f, 4.5f),
                               ForceMode::Impulse);
    } else if (Rigidbody* hit = body.get()) {
        hit->addForce(attackDir2 * attackForce, ForceMode::Impulse);
    }
}

void CharacterDamage::onFrame() {
    if (bodies.size() < 2) return;
    NpcBrain* brain = AIComponent.get();
    Animator* animator = brain ? brain->animator.get() : nullptr;
    // ragdollActive is the wish, ragdollState says that the animated setup is in place. Both start
    // false, so the first frame sets up the animated pose; each change then runs once, because its
    // branch flips ragdollState and so closes itself.
    if (!ragdollActive && !ragdollState) {
        // A living soldier's bones are animated hit boxes: shots and the movers meet them, no
        // other body does, and they hold no joints until the soldier falls.
        for (const Ref<Rigidbody>& each : bodies)
            if (Rigidbody* bone = each.get()) {
                bone->setQueryOnlyWhileKinematic(true);
                bone->setKinematic(true);
            }
        if (animator) animator->setEnabled(true);
        if (Transform* gun = gunObj.get()) gun->gameObject().setActive(true);
        if (GameObject* loose = gunInst.get()) engine().destroy(*loose);
        ragdollState = true;
    } else if (ragdollActive && ragdollState) {
        if (animator) animator->setEnabled(false);
        for (const Ref<Rigidbody>& each : bodies)
            if (Rigidbody* bone = each.get()) bone->setKinematic(false);
        if (Transform* gun = gunObj.get()) {
            gun->gameObject().setActive(false);
            if (!gunItem.empty()) {
                GameObject* loose =
                    engine().instantiate(gunItem.name, gun->position(), gun->rotation());
                gunInst = loose;
                if (loose) {
                    // The loose gun appears inside the soldier's own colliders; without these
                    // exceptions the overlap would push the two apart.
                    if (auto* looseCollider = loose->getComponentInChildren<Collider>();
                        looseCollider && brain)
                        for (Collider* own : brain->colliders)
                            if (own->inWorld() && looseCollider->inWorld())
                                engine().subsystem<PhysicsWorld>().ignoreCollision(*own,
                                                                                   *looseCollider);
                    // The turn is about the gun's own axes, while the shift of 0.45 follows the
                    // soldier's forward direction whatever way the gun points.
                    loose->transform().rotate(gunItemRotation, Space::Self);
                    loose->transform().translate(transform().forward() * 0.45f, Space::World);
                }
            }
        }
        ragdollState = false;
    }
}

// Each parent is posed before its children, since moving it carries them along. A child of `dst`
// with no namesake keeps its place relative to its parent, and its subtree is not searched.
void CharacterDamage::CopyTransformsRecurse(Transform& src, Transform& dst) {
    dst.setPosition(src.position());
    dst.setRotation(src.rotation());
    for (Transform* child : dst.children())
        for (Transform* namesake : src.children())
            if (namesake->gameObject().name() == child->gameObject().name()) {
                CopyTransformsRecurse(*namesake, *child);
                // Among children of the same name in `src`, the first one gives the pose.
                break;
            }
}
