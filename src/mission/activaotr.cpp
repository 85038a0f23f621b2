/*
 * Chooses a mode for one enemy each frame and pushes it to the parts it drives. onFrame measures
 * the agent's distance to `goal` and casts a ray toward `player`, two references that are set
 * separately; setShooting then turns the outcome into on and off states.
 */
#include "mission/activaotr.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

using namespace kestrel;

void activaotr::describe(Describe<activaotr>& d) {
    d.field("nv", &activaotr::nv)
        .field("goal", &activaotr::goal)
        .field("eg", &activaotr::eg)
        .field("eai", &activaotr::eai)
        .field("attackdistance", &activaotr::attackdistance)
        .field("muzzle", &activaotr::muzzle)
        .field("player", &activaotr::player);
}

void activaotr::onFrame() {
    NavMeshAgent* agent = nv.get();
    const Transform* target = goal.get();
    const Transform* seen = player.get();
    if (!agent || !target || !seen) {
        warned_.warning(engine().log(), [&] {
            return "activaotr on \"" + gameObject().name() + "\" has no " +
                   (!agent    ? "nv"
                    : !target ? "goal"
                              : "player") +
                   "; it neither chases nor shoots";
        });
        return;
    }
    const float d = glm::distance(agent->transform().position(), target->position());
    const Vector3 from = transform().position();
    // No length limit: the ray goes on past the player to whatever lies behind him.
    const bool met = engine().subsystem<PhysicsWorld>().raycast(from, seen->position() - from, hit);
    // `hit` is a member and outlives the frame, so it is read only when this frame's ray met
    // something.
    const bool metPlayer = met && hit.transform && hit.transform->gameObject().tag() == "Player";
    // With `attackdistance` 30 and the agent 20 from its goal, only a ray that meets the player
    // starts the shooting; at 12 or less any hit will do.
    setShooting(met && (d <= kCloseRange || (metPlayer && d <= float(attackdistance))));
}

void activaotr::setShooting(bool shoot) {
    shooting_ = shoot;
    if (NavMeshAgent* agent = nv.get()) agent->setEnabled(!shoot);
    if (enemyagent* chaser = eg.get()) chaser->setEnabled(!shoot);
    if (GameObject* flash = muzzle.get()) flash->setActive(shoot);
    if (enemyai* attacker = eai.get()) attacker->setEnabled(shoot);
}
