#include "enemies/helirocketbehaviour.h"

#include "platform/core/engine.h"
#include "platform/core/state_writer.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

using namespace kestrel;

void HeliRocketBehaviour::describe(Describe<HeliRocketBehaviour>& d) {
    d.field("bflag", &HeliRocketBehaviour::bflag)
        .field("damage", &HeliRocketBehaviour::damage)
        .field("damageAmt", &HeliRocketBehaviour::damageAmt)
        .field("explosionParticle", &HeliRocketBehaviour::explosionParticle);
}

void HeliRocketBehaviour::onFrame() {
    Transform& node = transform();
    float deltaTime = engine().time().deltaTime();
    // It keeps flying after a hit, until the removal takes it.
    node.translate(node.forward() * (kSpeed * deltaTime), Space::World);
    if (engine().time().timeScale() == 0 || bflag) return;
    damageAmt = damage;
    float lookAhead = deltaTime > 0 ? kSpeed * deltaTime : kPausedLookAhead;
    RaycastHit hit;
    if (!engine().subsystem<PhysicsWorld>().raycast(node.position(), node.forward(), hit,
                                                    lookAhead))
        return;
    const std::string& tag = hit.collider->gameObject().tag();
    if (tag == "Player") {
        bflag = true;
        explodeAt(hit.point);
        engine().destroy(gameObject());
    } else if (tag == "Terrain") {
        bflag = true;
        explodeAt(hit.point);
        engine().destroy(gameObject(), kTerrainLinger);
    }
}

void HeliRocketBehaviour::explodeAt(Vector3 point) {
    if (!explosionParticle.empty()) engine().instantiate(explosionParticle.name, point);
}

void HeliRocketBehaviour::describeState(StateWriter& out) const {
    out.flag("bflag", bflag);
}
