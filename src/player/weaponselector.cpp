/*
 * Keeps the active weapon as an index into Weapons and changes it in two steps: changeTo moves the
 * index at once, then the selectWeapon sequence retracts the old object, waits and shows the new
 * one. onFrame starts changes from the input and compares the hide flag with its last settled
 * value. Reserves sit in WeaponsAmmo under the same indices; weapons report into the current slot,
 * and PickAmmo sends a new total back. onCreate has to run before onStart, which shows the weapon
 * it chose.
 */
#include "player/weaponselector.h"

#include "platform/core/engine.h"
#include "platform/core/messages.h"
#include "platform/input/input.h"
#include "platform/profile/profile_store.h"

using namespace kestrel;

namespace {
const int kToggleWeapon = 15;  // the weapon the first "CycleWeapons" press reaches
}

void weaponselector::describe(Describe<weaponselector>& d) {
    d.field("currentWeapon", &weaponselector::currentWeapon)
        .field("Weapons", &weaponselector::Weapons)
        .field("WeaponsAmmo", &weaponselector::WeaponsAmmo)
        .field("grenade", &weaponselector::grenade)
        .field("lastGrenade", &weaponselector::lastGrenade)
        .field("selectInterval", &weaponselector::selectInterval)
        .field("switchsound", &weaponselector::switchsound)
        .field("myaudioSource", &weaponselector::myaudioSource)
        .field("canswitch", &weaponselector::canswitch)
        .field("hideweapons", &weaponselector::hideweapons)
        .field("ammotext", &weaponselector::ammotext)
        .field("grenadetext", &weaponselector::grenadetext)
        .field("currentammo", &weaponselector::currentammo)
        .field("AIM", &weaponselector::AIM)
        .op("InitCurrentWeaponAmmo", &weaponselector::InitCurrentWeaponAmmo)
        .op("UpdateCurrentWeaponAmmo", &weaponselector::UpdateCurrentWeaponAmmo)
        .op("showAIM", &weaponselector::showAIM)
        .op("playSwithSound", &weaponselector::playSwithSound)
        .op("nextweapon", &weaponselector::nextweapon);
}

// Gives null for an index outside the list and for an empty slot, so callers test the result
// instead of the index.
GameObject* weaponselector::weapon(int index) const {
    if (index < 0 || size_t(index) >= Weapons.size()) return nullptr;
    Transform* node = Weapons[size_t(index)].get();
    return node ? &node->gameObject() : nullptr;
}

void weaponselector::onCreate() {
    // Everything starts switched off; the sequence begun in onStart is what shows the chosen
    // weapon.
    for (auto& node : Weapons)
        if (Transform* w = node.get()) w->gameObject().setActive(false);
    int chosen = engine().profile().getInt("Gunslteded");
    // A profile naming a weapon this list doesn't have would leave the player empty-handed;
    // weapon 0 is the gun every profile owns.
    if (chosen < 0 || size_t(chosen) >= Weapons.size()) {
        engine().log().warning("weaponselector: \"Gunslteded\" = " + std::to_string(chosen) +
                               " names no weapon of the list; using weapon 0");
        chosen = 0;
    }
    // weaponother keeps the menu's choice while currentWeapon moves on, so toggle can find its way
    // back.
    weaponother = currentWeapon = chosen;
    canswitch = true;
    HaveWeapons.assign(Weapons.size(), true);
    // Reserves set in the scene are kept; only a missing list is filled with zeros.
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
}

void weaponselector::onStart() {
    // previousWeapon is still 0 here, so the sequence puts weapon 0 away first. With 0 chosen, the
    // same object is switched off and then on again in one step.
    startSequence(selectWeapon(currentWeapon));
}

void weaponselector::onFrame() {
    refreshAmmoText();
    Input& input = engine().input();
    const float now = engine().time().time();
    // nextselect starts at 2, so no change is accepted until game time has passed 2 seconds.
    if (input.buttonDown("CycleWeapons") && now > nextselect && canswitch) {
        toggle();  // works even while the weapons are hidden
    } else if (input.axis("CycleWeapons") < 0 && now > nextselect && canswitch && !hideweapons) {
        stepBack();
    }
    // oldhideweapons only follows at the end of the hide or show sequence, so during its wait a
    // new one starts every frame; the last one to finish leaves the state right.
    if (hideweapons != oldhideweapons) {
        if (hideweapons)
            startSequence(hidecurrentWeapon(currentWeapon));
        else
            startSequence(unhidecurrentWeapon(currentWeapon));
    }
}

void weaponselector::refreshAmmoText() {
    // Only a change of the clip count refreshes the text; a refill alone shows at the next shot.
    if (currentammo == oldAmmo) return;
    // Stored before the checks below, so a missing text costs one attempt per change of the count,
    // not one per frame.
    oldAmmo = currentammo;
    Text* text = ammotext.get();
    if (!text || size_t(currentWeapon) >= WeaponsAmmo.size()) return;
    int reserve = WeaponsAmmo[size_t(currentWeapon)];
    // With 20 loaded and 60 in reserve this shows "20 / 60"; a reserve of -1 shows nothing.
    text->text = reserve == -1 ? "" : std::to_string(currentammo) + " / " + std::to_string(reserve);
}

void weaponselector::toggle() {
    // Without a weapon 15 there is nothing to toggle to; the press is ignored altogether.
    if (Weapons.size() <= size_t(kToggleWeapon)) return;
    nextselect = engine().time().time() + selectInterval;
    // Stays the target when the search below finds no weapon after the current one. With 16
    // weapons and gun 3 chosen, presses go 3, 15, 3; a 17th weapon would make the second press
    // reach 16.
    int target = weaponother;
    if (!switchweapon) {
        target = kToggleWeapon;
    } else {
        for (size_t i = size_t(currentWeapon) + 1; i < HaveWeapons.size(); ++i)
            if (HaveWeapons[i]) {
                target = int(i);
                break;
            }
    }
    switchweapon = !switchweapon;
    changeTo(target);
}

void weaponselector::stepBack() {
    nextselect = engine().time().time() + selectInterval;
    const int count = int(HaveWeapons.size());
    // Used only if no weapon may be selected. With 16 weapons, 15 steps to 14 and 0 steps to 15.
    int target = 0;
    // From weapon 0 the search wraps to the last index.
    for (int i = currentWeapon > 0 ? currentWeapon - 1 : count - 1; i >= 0; --i)
        if (HaveWeapons[size_t(i)]) {
            target = i;
            break;
        }
    changeTo(target);
}

void weaponselector::changeTo(int target) {
    previousWeapon = currentWeapon;
    currentWeapon = target;
    // Without this the sequence would switch the weapon in hand off and on again, with the sound.
    if (previousWeapon == currentWeapon) return;
    playSwithSound();
    startSequence(selectWeapon(currentWeapon));
}

Sequence weaponselector::selectWeapon(int index) {
    if (GameObject* away = weapon(previousWeapon))
        broadcastMessage(*away, "doRetract", {}, Receiver::Optional);
    co_await wait(0.5f);
    // previousWeapon is read again after the wait, so no other change may begin within that half
    // second. The default selectInterval of 2 ensures this; a value below 0.5 would let the wrong
    // weapon be put away.
    if (GameObject* away = weapon(previousWeapon)) away->setActive(false);
    if (GameObject* chosen = weapon(index)) {
        chosen->setActive(true);
        broadcastMessage(*chosen, "doNormal", {}, Receiver::Optional);
    }
}

// The weapon stays active for 0.15 s after "doRetract", leaving it time to react before it
// disappears.
Sequence weaponselector::hidecurrentWeapon(int index) {
    if (GameObject* held = weapon(index))
        broadcastMessage(*held, "doRetract", {}, Receiver::Optional);
    co_await wait(0.15f);
    if (GameObject* held = weapon(index)) held->setActive(false);
    oldhideweapons = hideweapons;
}

Sequence weaponselector::unhidecurrentWeapon(int index) {
    co_await wait(0.15f);
    if (GameObject* held = weapon(index)) {
        // Switched on before the message, so the weapon is already active when "doNormal" arrives.
        held->setActive(true);
        broadcastMessage(*held, "doNormal", {}, Receiver::Optional);
    }
    oldhideweapons = hideweapons;
}

// Adds instead of setting, so a refill picked up before the weapon was first shown survives: 30
// collected plus its own 90 makes 120.
void weaponselector::InitCurrentWeaponAmmo(int amountAmmo) {
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
    // The cast turns a negative index into a huge one, so this single comparison guards both ends.
    if (size_t(currentWeapon) < WeaponsAmmo.size())
        WeaponsAmmo[size_t(currentWeapon)] += amountAmmo;
}

// Replaces the slot, because the weapon reports what is left after its reload and not a
// difference.
void weaponselector::UpdateCurrentWeaponAmmo(int amountAmmo) {
    if (size_t(currentWeapon) < WeaponsAmmo.size()) WeaponsAmmo[size_t(currentWeapon)] = amountAmmo;
}

void weaponselector::PickAmmo(int weaponNumber, int amountAmmo) {
    if (weaponNumber < 0 || size_t(weaponNumber) >= WeaponsAmmo.size()) {
        engine().log().error("weaponselector: PickAmmo for weapon " + std::to_string(weaponNumber) +
                             ", which the list doesn't have");
        return;
    }
    WeaponsAmmo[size_t(weaponNumber)] += amountAmmo;
    // Another weapon's refill stays in the table, with no message sent.
    if (weaponNumber != currentWeapon) return;
    // The message carries the total, not the refill, as RocketLauncher::pickAmmo overwrites its
    // reserve: 12 plus 4 sends 16.
    if (GameObject* active = weapon(weaponNumber))
        broadcastMessage(*active, "pickAmmo", WeaponsAmmo[size_t(weaponNumber)],
                         Receiver::Required);
}

void weaponselector::showAIM(bool show) {
    if (GameObject* crosshair = AIM.get()) crosshair->setActive(show);
}

void weaponselector::playSwithSound() {
    if (AudioSource* source = myaudioSource.get()) source->playOneShot(switchsound, 1);
}
