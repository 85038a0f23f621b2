/*
 * Schedules the explosion at start; the explosion gathers the objects in reach, deals each a hit
 * scaled by distance, spawns the effect and destroys its own object. Other components can set it
 * off early through explodeAs, where the timer's call ends up too.
 */
#include "kits/weapons/grenade_fuse.h"

#include <unordered_set>

#include "kits/weapons/firearm_hits.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace kestrel {

void GrenadeFuse::describe(Describe<GrenadeFuse>& d) {
    d.field("fuse", &GrenadeFuse::fuse)
        .field("radius", &GrenadeFuse::radius)
        .field("damage", &GrenadeFuse::damage)
        .field("mask", &GrenadeFuse::mask)
        .field("blast", &GrenadeFuse::blast)
        .op("explode", &GrenadeFuse::explode);
}

void GrenadeFuse::onStart() {
    schedule("explode", fuse);
}

void GrenadeFuse::explode() {
    explodeAs(PhysicalHitKind::Blast);
}

void GrenadeFuse::explodeAs(PhysicalHitKind kind) {
    if (gameObject().isDestroying()) return;
    const Vector3 centre = transform().position();
    // Collect first: a hit may destroy what it hits, and the query's list must not dangle.
    std::vector<GameObject*> struck;
    // Seeding the set with the grenade keeps it out of its own blast, and an object with several
    // colliders is hit once.
    std::unordered_set<GameObject*> seen{&gameObject()};
    for (Collider* collider :
         engine().subsystem<PhysicsWorld>().overlapSphere(centre, radius, uint32_t(mask)))
        if (seen.insert(&collider->gameObject()).second) struck.push_back(&collider->gameObject());
    for (GameObject* object : struck) {
        if (object->isDestroying()) continue;
        const float distance = glm::distance(object->transform().position(), centre);
        // Distance is measured to the object's origin, not its surface: with the defaults, an
        // origin 2 units away takes 150 * (1 - 2/5) = 90, and one 5 or more away takes nothing
        // even if its collider was touched.
        const float amount = damage * glm::clamp(1 - distance / radius, 0.f, 1.f);
        if (amount > 0) dealPhysicalHit(*object, amount, transform(), kind);
    }
    if (!blast.empty()) engine().instantiate(blast.name, centre);
    engine().destroy(gameObject());
}

}  // namespace kestrel
