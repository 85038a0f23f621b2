/*
 * Spawns a grenade ahead of the node, charges it to the inventory found up the hierarchy and
 * launches its body, if it has one.
 */
#include "kits/weapons/grenade_thrower.h"

#include "kits/weapons/weapon_inventory.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

namespace kestrel {

void GrenadeThrower::describe(Describe<GrenadeThrower>& d) {
    d.field("grenade", &GrenadeThrower::grenade)
        .field("throwSpeed", &GrenadeThrower::throwSpeed)
        .field("upward", &GrenadeThrower::upward)
        .field("releaseAhead", &GrenadeThrower::releaseAhead)
        .op("throwstuff", &GrenadeThrower::throwstuff);
}

GameObject* GrenadeThrower::throwstuff() {
    const Transform& node = transform();
    GameObject* thrown = engine().instantiate(
        grenade.name, node.position() + node.forward() * releaseAhead, node.rotation());
    // Leaving before the inventory is touched means a failed spawn costs no grenade.
    if (!thrown) return nullptr;
    if (auto* inventory = gameObject().getComponentInParent<WeaponInventory>())
        inventory->spendGrenade();
    // Normalizing keeps the launch speed at throwSpeed whatever `upward` is; at 0.25 the throw
    // leaves about 14 degrees above the node's forward.
    if (auto* body = thrown->getComponent<Rigidbody>())
        body->addForce(glm::normalize(node.forward() + node.up() * upward) * throwSpeed,
                       ForceMode::VelocityChange);
    return thrown;
}

}  // namespace kestrel
