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
    const Vector3 before = node.position();
    // It keeps flying after a hit, until the removal takes it.
    node.translate(node.forward() * (kSpeed * deltaTime), Space::World);
    if (engine().time().timeScale() == 0 || bflag) return;
    damageAmt = damage;
    float lookAhead = deltaTime > 0 ? kSpeed * deltaTime : kPausedLookAhead;
    // The ray starts where the rocket was before this frame's move, so the stretch it has just
    // flown is tested as well as the one ahead: a frame longer than the last one, or the first
    // frame out of the muzzle, leaves no gap to slip through the ground by.
    float flown = glm::distance(before, node.position());
    const RaycastHit* nearest = nullptr;
    const std::vector<RaycastHit> hits =
        engine().subsystem<PhysicsWorld>().raycastAll(before, node.forward(), flown + lookAhead);
    // Whatever else the ray meets is flown through, and must not hide the ground behind it.
    for (const RaycastHit& hit : hits) {
        const std::string& tag = hit.collider->gameObject().tag();
        if ((tag == "Player" || tag == "Terrain") && (!nearest || hit.distance < nearest->distance))
            nearest = &hit;
    }
    if (!nearest) return;
    bflag = true;
    explodeAt(nearest->point);
    if (nearest->collider->gameObject().tag() == "Player")
        engine().destroy(gameObject());
    else
        engine().destroy(gameObject(), kTerrainLinger);
}

void HeliRocketBehaviour::explodeAt(Vector3 point) {
    if (!explosionParticle.empty()) engine().instantiate(explosionParticle.name, point);
}

void HeliRocketBehaviour::describeState(StateWriter& out) const {
    out.flag("bflag", bflag);
}
