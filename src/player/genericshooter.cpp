/*
 * Sets the weapon up and drives it frame by frame. onCreate resolves component references from
 * scene nodes; onStart records the starting clip and the main camera, then calls onstart, which
 * readies the weapon and is also registered as an operation, so it can run again. After that
 * onFrame runs the concerns in a fixed order, from the reload button to the trigger. A reload
 * still marked as running when onstart is called takes the place of the ready sound and clip.
 */
#include "player/genericshooter.h"

#include "kits/weapons/camera_recoil.h"
#include "kits/weapons/raycast_firer.h"
#include "platform/animation/clip_player.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "player/playercontroller.h"
#include "player/weaponselector.h"

// The firearm's fields, its start and its frame, and the helpers every concern shares. The
// concerns have files of their own: genericshooter_fire.cpp (trigger and shot),
// genericshooter_reload.cpp (clip and reload), genericshooter_aim.cpp (pose, aim and zoom) and
// genericshooter_rigs.cpp (the grenade and melee rigs).

using namespace kestrel;

namespace {
const float kPressed = 0.1f;  // an axis above this counts as a held button
}  // namespace

void genericShooter::describe(Describe<genericShooter>& d) {
    d.field("Offset", &genericShooter::Offset)
        .field("normalposition", &genericShooter::normalposition)
        .field("aimposition", &genericShooter::aimposition)
        .field("retractPos", &genericShooter::retractPos)
        .field("aimFOV", &genericShooter::aimFOV)
        .field("normalFOV", &genericShooter::normalFOV)
        .field("weaponnormalFOV", &genericShooter::weaponnormalFOV)
        .field("weaponaimFOV", &genericShooter::weaponaimFOV)
        .field("speed", &genericShooter::speed)
        .field("myAudioSource", &genericShooter::myAudioSource)
        .field("fireAudioSource", &genericShooter::fireAudioSource)
        .field("emptySound", &genericShooter::emptySound)
        .field("fireSound", &genericShooter::fireSound)
        .field("readySound", &genericShooter::readySound)
        .field("reloadSound", &genericShooter::reloadSound)
        .field("projectilecount", &genericShooter::projectilecount)
        .field("spreadNormal", &genericShooter::spreadNormal)
        .field("spreadAim", &genericShooter::spreadAim)
        .field("force", &genericShooter::force)
        .field("damage", &genericShooter::damage)
        .field("range", &genericShooter::range)
        .field("fireAnim", &genericShooter::fireAnim)
        .field("reloadAnim", &genericShooter::reloadAnim)
        .field("readyAnim", &genericShooter::readyAnim)
        .field("hideAnim", &genericShooter::hideAnim)
        .field("fireAnimSpeed", &genericShooter::fireAnimSpeed)
        .field("shell", &genericShooter::shell)
        .field("shellPos", &genericShooter::shellPos)
        .field("shellejectdelay", &genericShooter::shellejectdelay)
        .field("ammo", &genericShooter::ammo)
        .field("currentammo", &genericShooter::currentammo)
        .field("clipSize", &genericShooter::clipSize)
        .field("muzzle", &genericShooter::muzzle)
        .field("muzzlesmoke", &genericShooter::muzzlesmoke)
        .field("clipShell", &genericShooter::clipShell)
        .field("weaponcamera", &genericShooter::weaponcamera)
        .field("recoilCamera", &genericShooter::recoilCamera)
        .field("runXrotation", &genericShooter::runXrotation)
        .field("runYrotation", &genericShooter::runYrotation)
        .field("runposition", &genericShooter::runposition)
        .field("grenadethrower", &genericShooter::grenadethrower)
        .field("meleeweapon", &genericShooter::meleeweapon)
        .field("rayfirer", &genericShooter::rayfirer)
        .field("player", &genericShooter::player)
        .field("Spread", &genericShooter::Spread)
        .field("weaponLookDirection", &genericShooter::weaponLookDirection)
        .field("projectilePos", &genericShooter::projectilePos)
        .field("ignoreWalkThru", &genericShooter::ignoreWalkThru)
        .field("projectile", &genericShooter::projectile)
        .op("onstart", &genericShooter::onstart)
        .op("doNormal", &genericShooter::doNormal)
        .op("fire", &genericShooter::fire)
        .op("reload", &genericShooter::reload)
        .op("doRetract", &genericShooter::doRetract)
        .op("pickAmmo", &genericShooter::pickAmmo);
}

// Adds this object and its type name to the check. onstart dereferences weaponfirer on a true
// result, so true has to mean that the reference is set.
bool genericShooter::present(const void* reference, const char* field) {
    return missing_.present(*this, "genericShooter", reference, field);
}

// A node that is unset, or that lacks the component, leaves its reference empty, so later code
// tests each one before use.
void genericShooter::onCreate() {
    if (Transform* node = rayfirer.get())
        weaponfirer = node->gameObject().getComponent<RaycastFirer>();
    if (Transform* node = player.get())
        playercontrol = node->gameObject().getComponent<playercontroller>();
    myanimation = gameObject().getComponent<ClipPlayer>();
    if (Transform* node = recoilCamera.get())
        cameracontroller = node->gameObject().getComponent<CameraRecoil>();
    // The weapon's clips are played by name; a clip set here but not listed on the player joins it.
    if (myanimation)
        for (const AnimationClipRef& clip : {fireAnim, reloadAnim, readyAnim, hideAnim})
            if (clip && !myanimation->state(clip->name())) myanimation->addClip(clip);
}

void genericShooter::onStart() {
    myTransform = &transform();
    if (Camera* main = engine().subsystem<Renderer>().mainCamera()) {
        mainCamera = main;
        mainCamTransform = &main->transform();
    }
    // The rounds loaded at the start define a full clip, replacing whatever the clipSize field
    // held: a currentammo of 30 makes clipSize 30. onFrame compares against this to refuse
    // reloading a full clip.
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (myanimation) myanimation->stop();
    onstart();
}

// Has to stand being run more than once: lookups happen only while their reference is empty, and
// the state it sets is simply set again. onStart calls it last, after the clip size and the zoom
// fields have their starting values.
void genericShooter::onstart() {
    for (AudioSource* source : {myAudioSource.get(), fireAudioSource.get()})
        if (source) source->stop();
    // A second try, for a firer that was not found in onCreate.
    if (!weaponfirer && rayfirer.get())
        weaponfirer = rayfirer->gameObject().getComponent<RaycastFirer>();
    if (present(weaponfirer.get(), "rayfirer (with a RaycastFirer)")) {
        // The firer holds its own copies of these values, so they are written again on each run.
        weaponfirer->inaccuracy = inaccuracy;
        weaponfirer->damage = damage;
        weaponfirer->range = range;
        weaponfirer->force = force;
        weaponfirer->projectilecount = projectilecount;
    }
    // The starting ammo is handed over only when the selector is first found; a later run skips
    // this block and so does not reset the count. If no selector is found, the next run looks
    // again.
    if (!inventory && player.get()) {
        inventory = player->gameObject().getComponent<weaponselector>();
        if (inventory) inventory->InitCurrentWeaponAmmo(ammo);
    }
    if (inventory) inventory->showAIM(false);
    if (myanimation) myanimation->stop();
    // An unfinished reload is started over. The early return leaves canaim and canfire untouched
    // and skips the ready sound and clip, which would otherwise compete with the reload.
    if (isreloading) {
        reload();
        return;
    }
    if (Transform* magazine = clipShell.get()) magazine->gameObject().setActive(true);
    playOn(myAudioSource.get(), readySound);
    playClip(readyAnim);
    canaim = canfire = true;
}

bool genericShooter::clipPlaying() const {
    return myanimation && myanimation->isPlaying();
}

void genericShooter::playClip(const AnimationClipRef& clip) {
    if (myanimation && clip) myanimation->play(clip->name());
}

// Overwrites the source's clip, loop and volume on each call, so settings made elsewhere do not
// last. With no source or no clip it returns before touching anything, and a sound already playing
// goes on.
void genericShooter::playOn(AudioSource* source, const AudioClipRef& clip) {
    if (!source || !clip) return;
    source->clip = clip;
    source->loop = false;
    source->volume = 1;
    source->play();
}

// Accepts a digital button or an analog axis under the same name: an axis at 0.05 is not held, at
// 0.2 it is. Negative axis values never count.
bool genericShooter::held(const char* button) const {
    const Input& input = engine().input();
    return input.button(button) || input.axis(button) > kPressed;
}

bool genericShooter::firePressed() const {
    return held("Fire1");
}

void genericShooter::onFrame() {
    const float dt = engine().time().deltaTime();
    // Needs both a clip that is not full and ammo above zero: 12 of 30 rounds with ammo at 0 does
    // nothing.
    if (engine().input().button("Reload") && currentammo != clipSize && ammo > 0) reload();
    zoom(dt);
    // Copied before the trigger is handled, so a change to currentammo later in this frame is
    // picked up here on the next one.
    if (inventory) inventory->currentammo = currentammo;
    pressRigButtons();
    // Scaling by the frame time keeps the pace independent of the frame rate: a speed of 6 at 1/60
    // s passes 0.1.
    pose(speed * dt);
    // Comes before pullTrigger, so an empty clip is dealt with before the trigger is considered.
    reloadWhenEmpty();
    pullTrigger();
}
