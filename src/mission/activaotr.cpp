#include "mission/activaotr.h"

#include "enemies/enemyagent.h"
#include "enemies/enemyai.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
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

bool activaotr::shouldShoot() {
    NavMeshAgent* agent = nv.get();
    Transform* target = goal.get();
    Transform* aim = player.get();
    if (!agent || !target || !aim) return false;
    const float d = glm::distance(agent->transform().position(), target->position());
    const Vector3 from = transform().position();
    if (!engine().subsystem<PhysicsWorld>().raycast(from, aim->position() - from, hit))
        return false;
    // Any obstacle counts for the near rule: it shoots at what stands between them.
    if (d <= 12) return true;
    return hit.collider && hit.collider->gameObject().tag() == "Player" &&
           d <= float(attackdistance);
}

void activaotr::onFrame() {
    const bool shoot = shouldShoot();
    if (NavMeshAgent* agent = nv.get()) agent->setEnabled(!shoot);
    if (enemyagent* chaser = eg.get()) chaser->setEnabled(!shoot);
    if (enemyai* shooter = eai.get()) shooter->setEnabled(shoot);
    if (GameObject* flash = muzzle.get()) flash->setActive(shoot);
}
