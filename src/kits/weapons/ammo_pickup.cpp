/*
 * Gives cartridges and grenades to the player's inventory in two steps: the trigger report only
 * records who touched the box and schedules the refill, and the scheduled call fills the inventory
 * and destroys the box.
 */
#include "kits/weapons/ammo_pickup.h"

#include "kits/weapons/weapon_inventory.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace kestrel {

void AmmoPickup::describe(Describe<AmmoPickup>& d) {
    d.field("amount", &AmmoPickup::amount)
        .field("weapon", &AmmoPickup::weapon)
        .field("grenades", &AmmoPickup::grenades)
        .op("PickUpItem", &AmmoPickup::PickUpItem);
}

void AmmoPickup::onTriggerEnter(Collider& other) {
    // The first player to enter holds the claim, so further contacts before the refill runs
    // schedule nothing.
    if (picker_ || other.gameObject().tag() != "Player") return;
    // Refilling and destroying wait for the next scheduling point, outside the physics report.
    picker_ = &other.gameObject();
    schedule("PickUpItem", 0);
}

void AmmoPickup::PickUpItem() {
    GameObject* player = picker_.get();
    if (!player || player->isDestroying()) return;
    auto* inventory = player->getComponentInChildren<WeaponInventory>();
    if (!inventory) {
        engine().log().warning("AmmoPickup on \"" + gameObject().name() +
                               "\": the player has no inventory to fill; the box stays");
        // Dropping the claim lets a later entry try again.
        picker_ = nullptr;
        return;
    }
    // Any negative index selects the weapon in hand, not just -1.
    inventory->addCartridges(weapon < 0 ? inventory->weaponInHand() : weapon, amount);
    if (grenades > 0) inventory->addGrenades(grenades);
    engine().destroy(gameObject());
}

}  // namespace kestrel
