#include <algorithm>

#include "platform/core/engine.h"
#include "player/genericshooter.h"
#include "player/playercontroller.h"
#include "player/weaponselector.h"

// The clip and the reload: an empty clip reloads from the reserve or clicks, the timed reload
// with the magazine out for its first half, and a reload cut short by hiding the weapon.

using namespace kestrel;

void genericShooter::reloadWhenEmpty() {
    if (currentammo > 0) return;
    if (ammo > 0) {
        reload();
        return;
    }
    canfire = canreload = false;
    AudioSource* source = myAudioSource.get();
    if (firePressed() && source && !source->isPlaying())
        playOn(source, emptySound);
    else
        canreload = true;
}

void genericShooter::reload() {
    if (clipPlaying() || !canreload || isreloading) return;
    startSequence(setreload());
    const float half = reloadAnim ? reloadAnim->length() / 2 : 0;
    startSequence(deactivateShell(half));
    playOn(myAudioSource.get(), reloadSound);
    playClip(reloadAnim);
}

Sequence genericShooter::setreload() {
    const float half = reloadAnim ? reloadAnim->length() / 2 : 0;
    if (inventory) inventory->canswitch = false;
    isreloading = true;
    playOn(myAudioSource.get(), reloadSound);
    playClip(reloadAnim);
    if (playercontrol) playercontrol->canclimb = false;
    canaim = false;
    co_await wait(half);
    // A reload takes a full clip's worth from the reserve; cartridges left in the clip are lost.
    const int taken = std::min(clipSize, ammo);
    currentammo = taken;
    ammo -= taken;
    if (inventory) inventory->UpdateCurrentWeaponAmmo(ammo);
    co_await wait(half);
    playOn(myAudioSource.get(), readySound);
    endReload();
}

Sequence genericShooter::deactivateShell(float waitTime) {
    Transform* magazine = clipShell.get();
    if (magazine) magazine->gameObject().setActive(false);
    co_await wait(waitTime);
    if (magazine) magazine->gameObject().setActive(true);
}

void genericShooter::endReload() {
    if (playercontrol) playercontrol->canclimb = true;
    isreloading = false;
    canaim = true;
    if (inventory) inventory->canswitch = true;
}

void genericShooter::onDisable() {
    // Hiding the weapon (the selector does it while the player climbs a ladder) stops the reload
    // sequence halfway. Left set, its flags would lock the gun for good: no shot, no reload and
    // no weapon change. So the cut reload is called off here, the clip keeping what it held when
    // it was cut, and the gun comes back ready at its next activation.
    if (isreloading && !gameObject().activeInHierarchy()) endReload();
}
