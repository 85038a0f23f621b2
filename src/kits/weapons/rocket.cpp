/*
 * Each frame the rocket looks along the stretch it would cover, then either flies it or, on
 * meeting a target, moves to the contact point and strikes. A strike deals the direct hit first,
 * then sets off the GrenadeFuse, or without one just destroys the rocket.
 */
#include "kits/weapons/rocket.h"

#include "kits/weapons/firearm_hits.h"
#include "kits/weapons/grenade_fuse.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace kestrel {

void Rocket::describe(Describe<Rocket>& d) {
    d.field("speed", &Rocket::speed)
        .field("impactDamage", &Rocket::impactDamage)
        .field("mask", &Rocket::mask)
        .field("shooterTag", &Rocket::shooterTag);
}

void Rocket::onFrame() {
    if (gameObject().isDestroying()) return;
    Transform& node = transform();
    // At the default speed a frame of 0.02 seconds gives a step of 1.2 units, which is both the
    // length tested and the length flown.
    const float step = speed * engine().time().deltaTime();
    if (step <= 0) return;
    const Vector3 from = node.position(), heading = node.forward();
    // The nearest collider along this frame's flight that is neither a trigger nor the shooter.
    const RaycastHit* nearest = nullptr;
    const std::vector<RaycastHit> hits = engine().subsystem<PhysicsWorld>().raycastAll(
        from, heading, step, uint32_t(mask), QueryTriggers::Ignore);
    // Every hit is looked at because the closest one may be the shooter or the rocket itself, and
    // that must not hide a wall behind it.
    for (const RaycastHit& hit : hits) {
        GameObject& object = hit.collider->gameObject();
        if (&object == &gameObject() || object.isDestroying() || object.tag() == shooterTag)
            continue;
        if (!nearest || hit.distance < nearest->distance) nearest = &hit;
    }
    if (!nearest) {
        node.setPosition(from + heading * step);
        return;
    }
    strike(nearest->collider->gameObject(), nearest->point);
}

void Rocket::strike(GameObject& struck, Vector3 point) {
    // The move comes first because the fuse centres its blast on this node's position.
    transform().setPosition(point);
    dealPhysicalHit(struck, impactDamage, transform());
    if (auto* fuse = gameObject().getComponent<GrenadeFuse>())
        fuse->explodeAs(PhysicalHitKind::Projectile);  // the launcher's shot, not a grenade
    else
        engine().destroy(gameObject());
}

}  // namespace kestrel
