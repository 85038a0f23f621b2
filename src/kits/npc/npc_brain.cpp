/*
 * Drives the brain's per-frame loop. onEnable() fills in unset components and joins the registry;
 * from then on onFrame() runs at two speeds, with think() called only once nextThink_ has passed,
 * and turning and firing done on each frame that has a target. think() leaves its choice in target
 * and targetVisible_, and the frames in between act on those without looking again.
 */
#include "kits/npc/npc_brain.h"

#include "kits/npc/components_in_tree.h"
#include "kits/npc/npc_attack.h"
#include "kits/npc/npc_registry.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/state_writer.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"

using namespace kestrel;

namespace {

const char* modeName(NpcBrain::Mode mode) {
    switch (mode) {
        case NpcBrain::Mode::Patrol:
            return "patrol";
        case NpcBrain::Mode::Engage:
            return "engage";
        case NpcBrain::Mode::Cover:
            return "cover";
        case NpcBrain::Mode::Search:
            return "search";
    }
    return "?";
}

}  // namespace

void NpcBrain::describe(Describe<NpcBrain>& d) {
    d.field("factionNum", &NpcBrain::factionNum)
        .field("combatant", &NpcBrain::combatant)
        .field("sightRange", &NpcBrain::sightRange)
        .field("sightAngle", &NpcBrain::sightAngle)
        .field("hearingRange", &NpcBrain::hearingRange)
        .field("reactionTime", &NpcBrain::reactionTime)
        .field("preferredRange", &NpcBrain::preferredRange)
        .field("turnSpeed", &NpcBrain::turnSpeed)
        .field("thinkInterval", &NpcBrain::thinkInterval)
        .field("loseTargetTime", &NpcBrain::loseTargetTime)
        .field("coverSearchRadius", &NpcBrain::coverSearchRadius)
        .field("coverTime", &NpcBrain::coverTime)
        .field("patrolWait", &NpcBrain::patrolWait)
        .field("backstabRange", &NpcBrain::backstabRange)
        .field("eyeHeight", &NpcBrain::eyeHeight)
        .field("playerEyeHeight", &NpcBrain::playerEyeHeight)
        .field("patrolPoints", &NpcBrain::patrolPoints)
        .field("ignoreFriendlyFire", &NpcBrain::ignoreFriendlyFire)
        .field("playerObj", &NpcBrain::playerObj)
        .field("animator", &NpcBrain::animator)
        .field("attack", &NpcBrain::attack)
        .field("agent", &NpcBrain::agent)
        .op("Think", &NpcBrain::think);
}

void NpcBrain::onEnable() {
    GameObject& self = gameObject();
    // A reference that is already set wins; the object's own component is only the fallback.
    if (!animator) animator = self.getComponent<Animator>();
    if (!attack) attack = self.getComponent<NpcAttack>();
    if (!agent) agent = self.getComponent<NavMeshAgent>();
    // Emptied first so that enabling again starts a fresh list. shootIfReady() hands it to the
    // attack with each shot.
    colliders.clear();
    componentsInActiveTree(self, colliders);
    registry_ = &engine().subsystem<NpcRegistry>();
    registry_->registerNpc(*this);
    // Brains of one scene look around on different frames rather than all on the same one.
    nextThink_ = engine().time().time() + engine().random().range(0.0f, thinkInterval);
}

// The registry entry stays; other brains pass over a disabled one by checking
// isActiveAndEnabled().
void NpcBrain::onDisable() {
    targetVisible_ = false;
}

void NpcBrain::onStart() {
    refreshPlayer();
}

void NpcBrain::onDestroy() {
    // registry_ is still null on a brain that was never enabled.
    if (registry_ && registry_->isRegistered(*this)) registry_->unregisterNpc(*this);
}

void NpcBrain::onFrame() {
    float now = engine().time().time();
    if (now >= nextThink_) {
        // Counted from now, not from the missed time, so a slow frame causes one look rather than
        // several: due at 10.15 but reached at 10.5, the next is due at 10.65.
        nextThink_ = now + thinkInterval;
        think();
    }
    float delta = engine().time().deltaTime();
    // Tested after think(), which may just have dropped the target that both calls dereference.
    // Turning comes first because firing checks the angle left after it.
    if (target) {
        faceTarget(delta);
        shootIfReady();
    }
    if (Animator* body = animator.get()) {
        NavMeshAgent* legs = agent.get();
        body->setFloat("speed", legs ? glm::length(legs->velocity()) : 0);
        body->setBool("aiming", bool(target));
    }
}

// The order matters: the steps after the first read playerObj, and decideMove() acts on the target
// and visibility that chooseTarget() settled.
void NpcBrain::think() {
    refreshPlayer();
    updatePlayerIsBehind();
    chooseTarget();
    decideMove();
}

Vector3 NpcBrain::eyePosition() const {
    return transform().position() + Vector3(0, eyeHeight, 0);
}

// Once this returns true, decideMove() uses the agent without a null check of its own.
bool NpcBrain::navigable() const {
    NavMeshAgent* legs = agent.get();
    return legs && legs->isActiveAndEnabled() && legs->isOnNavMesh();
}

void NpcBrain::describeState(StateWriter& out) const {
    out.text("mode", modeName(mode_));
    out.number("faction", factionNum);
    out.flag("seesTarget", targetVisible_);
    out.text("target", target ? target->gameObject().name() : "");
    if (attack) out.number("shotsFired", attack->shotsFired());
}
