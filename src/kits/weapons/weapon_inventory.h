#pragma once
// The player's inventory as the weapon kit reaches it: an ammunition box fills it and the
// grenade rig spends from it. The kit knows nothing of the game's inventory class; that class
// implements this, and the kit finds it on the player.

namespace kestrel {

class WeaponInventory {
public:
    virtual ~WeaponInventory() = default;
    // The index of the weapon in the player's hands.
    virtual int weaponInHand() const = 0;
    // Adds `count` cartridges to the reserve of weapon `weapon`.
    virtual void addCartridges(int weapon, int count) = 0;
    virtual void addGrenades(int count) = 0;
    // One grenade has left the hand.
    virtual void spendGrenade() = 0;
};

}  // namespace kestrel
