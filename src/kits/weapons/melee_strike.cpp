/*
 * Sweeps a sphere forward from the node and deals one physical hit to the first object it meets,
 * reporting whether there was one.
 */
#include "kits/weapons/melee_strike.h"

#include "kits/weapons/firearm_hits.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace kestrel {

void MeleeStrike::describe(Describe<MeleeStrike>& d) {
    d.field("range", &MeleeStrike::range)
        .field("radius", &MeleeStrike::radius)
        .field("damage", &MeleeStrike::damage)
        .field("mask", &MeleeStrike::mask)
        .op("melee", &MeleeStrike::melee);
}

bool MeleeStrike::melee() {
    const Transform& node = transform();
    RaycastHit hit;
    if (!engine().subsystem<PhysicsWorld>().sphereCast(node.position(), radius, node.forward(), hit,
                                                       range, uint32_t(mask)))
        return false;
    // The damage does not fall off with distance. The kind is spelled out because dealPhysicalHit
    // would otherwise report a Projectile.
    dealPhysicalHit(hit.collider->gameObject(), damage, transform(), PhysicalHitKind::Strike);
    return true;
}

}  // namespace kestrel
