#include "enemies/enemyagent.h"

#include "enemies/soldier_animation.h"
#include "platform/navigation/nav_mesh_agent.h"

using namespace kestrel;

void enemyagent::describe(Describe<enemyagent>& d) {
    d.field("goal", &enemyagent::goal).field("run", &enemyagent::run);
}

void enemyagent::onFrame() {
    // Without a goal or an agent there is nowhere to go; the animation still plays.
    auto* agent = gameObject().getComponent<NavMeshAgent>();
    if (Transform* target = goal.get(); agent && target) agent->setDestination(target->position());
    playNamedClip(gameObject(), run);
}
