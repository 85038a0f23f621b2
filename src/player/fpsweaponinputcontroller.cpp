/*
 * Holds the state behind the weapon buttons and passes refills to the weapon selector. onStart
 * finds the selector and publishes this object in _instance, and onDestroy withdraws it. The
 * button operations change their flags at once, shotFired stamps the game time, and playerIsFiring
 * combines the fire flag and that stamp into one answer.
 */
#include "player/fpsweaponinputcontroller.h"

#include "platform/core/engine.h"
#include "platform/core/messages.h"
#include "player/playercontroller.h"
#include "player/weaponselector.h"
#include "state/run_state.h"

using namespace kestrel;

namespace {
const int kBulletWeapon = 1;  // the weapon whose reserve the bullet button fills
const int kBulletRefill = 10;
const int kGrenadeRefill = 10;
const float kShotHeardFor = 1;  // seconds of game time a shot stays in the enemies' ears
}  // namespace

FPSWeaponInputController* FPSWeaponInputController::_instance = nullptr;

void FPSWeaponInputController::describe(Describe<FPSWeaponInputController>& d) {
    d.field("isFirePressed", &FPSWeaponInputController::isFirePressed)
        .field("isZoomPressed", &FPSWeaponInputController::isZoomPressed)
        .field("isCrouched", &FPSWeaponInputController::isCrouched)
        .field("m_MyEvent", &FPSWeaponInputController::m_MyEvent)
        .field("SitBtn", &FPSWeaponInputController::SitBtn)
        .field("StandBtn", &FPSWeaponInputController::StandBtn)
        .op("ZoomPressed", &FPSWeaponInputController::ZoomPressed)
        .op("FirePressed", &FPSWeaponInputController::FirePressed)
        .op("FirePUnressed", &FPSWeaponInputController::FirePUnressed)
        .op("Crouched", &FPSWeaponInputController::Crouched)
        .op("ResetInput", &FPSWeaponInputController::ResetInput)
        .op("PurchaseBullet", &FPSWeaponInputController::PurchaseBullet)
        .op("PurchaseGernades", &FPSWeaponInputController::PurchaseGernades);
}

void FPSWeaponInputController::describeRunState(RunState& state) {
    state.cache(_instance);
}

void FPSWeaponInputController::onStart() {
    _playercontroller = engine().findObjectOfType<playercontroller>();
    _WeaponInventery = engine().findObjectOfType<weaponselector>();
    if (!_WeaponInventery)
        engine().log().warning("FPSWeaponInputController on \"" + gameObject().name() +
                               "\": no weaponselector in the scene; the refill buttons do nothing");
    _instance = this;
}

// Clears the pointer only while it still names this object, so destroying an older instance does
// not wipe out one that started after it.
void FPSWeaponInputController::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

// The flag flips before the listeners run, so a listener that reads isZoomPressed sees the new
// state.
void FPSWeaponInputController::ZoomPressed() {
    isZoomPressed = !isZoomPressed;
    for (const Binding& listener : m_MyEvent)
        invoke(listener, engine().log());
}

void FPSWeaponInputController::FirePressed() {
    isFirePressed = true;
}
void FPSWeaponInputController::FirePUnressed() {
    isFirePressed = false;
}

// From standing, a press sets isCrouched, hides SitBtn and shows StandBtn; the next press reverses
// all three. Either image may be unset.
void FPSWeaponInputController::Crouched() {
    const bool wasCrouched = isCrouched;
    isCrouched = !isCrouched;
    // The image shown offers the other stance.
    if (GameObject* sit = SitBtn.get()) sit->setActive(wasCrouched);
    if (GameObject* stand = StandBtn.get()) stand->setActive(!wasCrouched);
}

// Leaves the crouch state and the last shot's time as they are, and does not notify the m_MyEvent
// listeners.
void FPSWeaponInputController::ResetInput() {
    isFirePressed = false;
    isZoomPressed = false;
}

void FPSWeaponInputController::PurchaseBullet() {
    if (_WeaponInventery) _WeaponInventery->PickAmmo(kBulletWeapon, kBulletRefill);
}

void FPSWeaponInputController::PurchaseGernades() {
    if (_WeaponInventery) _WeaponInventery->grenade += kGrenadeRefill;
}

void FPSWeaponInputController::shotFired() {
    lastShot_ = engine().time().time();
}

bool FPSWeaponInputController::playerIsFiring() const {
    // A shot at 10.0 s counts up to and including 11.0 s. Before the first shot lastShot_ is minus
    // infinity, so the difference is infinite and the test fails.
    return isFirePressed || engine().time().time() - lastShot_ <= kShotHeardFor;
}
