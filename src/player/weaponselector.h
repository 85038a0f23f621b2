#pragma once
// The player's weapon inventory. It shows the gun chosen in the menus half a second after the
// mission starts, toggles between that gun and weapon 15 on "CycleWeapons" (and steps back on
// the negative axis), hides the weapon while the player climbs, keeps the reserve ammunition of
// every weapon, shows the ammunition text and the crosshair, and hands refills to the active
// weapon. Weapons hear from it through the messages "doRetract", "doNormal" and "pickAmmo".

#include <vector>

#include "kits/weapons/weapon_inventory.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

class weaponselector : public kestrel::Behaviour, public kestrel::WeaponInventory {
public:
    int currentWeapon = 0;  // index into Weapons of the active weapon
    // Menu gun indices 0..14 first; index 15 is the weapon the first "CycleWeapons" press reaches.
    std::vector<kestrel::Ref<kestrel::Transform>> Weapons;
    std::vector<bool> HaveWeapons;  // which weapons may be selected; all true from creation
    std::vector<int> WeaponsAmmo;  // reserve cartridges per weapon; -1: a weapon without ammunition
    int grenade = 0;
    float lastGrenade = 0;     // level time of the last grenade throw
    float selectInterval = 2;  // seconds between two weapon changes
    kestrel::AudioClipRef switchsound;
    kestrel::Ref<kestrel::AudioSource> myaudioSource;
    bool canswitch = true;     // cleared by a weapon while it reloads
    bool hideweapons = false;  // set by the player controller while climbing
    kestrel::Ref<kestrel::Text> ammotext;
    kestrel::Ref<kestrel::Text> grenadetext;
    int currentammo = 20;  // cartridges in the active weapon's clip, written by the weapon
    kestrel::Ref<kestrel::GameObject> AIM;  // the crosshair

    // Called by a weapon at its first activation with its reserve.
    void InitCurrentWeaponAmmo(int amountAmmo);
    // Called by a weapon after a reload.
    void UpdateCurrentWeaponAmmo(int amountAmmo);
    // Refills weaponNumber's reserve; the active weapon hears the new total through "pickAmmo".
    void PickAmmo(int weaponNumber, int amountAmmo);
    void showAIM(bool show);
    void playSwithSound();
    void nextweapon() {}

    // The weapon kit's way in: an ammunition box's cartridges go through PickAmmo and its
    // grenades to the count, which each throw of the grenade rig lowers.
    int weaponInHand() const override { return currentWeapon; }
    void addCartridges(int weapon, int count) override { PickAmmo(weapon, count); }
    void addGrenades(int count) override { grenade += count; }
    void spendGrenade() override {
        if (grenade > 0) --grenade;
    }

    kestrel::Sequence selectWeapon(int index);
    kestrel::Sequence hidecurrentWeapon(int index);
    kestrel::Sequence unhidecurrentWeapon(int index);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    static void describe(kestrel::Describe<weaponselector>& d);

private:
    kestrel::GameObject* weapon(int index) const;
    void refreshAmmoText();
    void toggle();
    void stepBack();
    void changeTo(int target);

    float nextselect = 2;    // game time before which no change is accepted
    int previousWeapon = 0;  // the weapon the current change puts away
    bool oldhideweapons = false;
    bool switchweapon = false;               // toggle state of "CycleWeapons"
    int weaponother = 0;                     // the chosen gun, the toggle's way back
    int oldAmmo = -1;                        // currentammo last shown
    [[maybe_unused]] int oldTotalAmmo = -1;  // kept as the design has it; nothing reads it
};
