/*
 * One shot runs from pullTrigger() through fire() into the setfire() sequence, which brings flash,
 * sound and kick together, sends the bullet through shootOrLaunch(), takes one cartridge and,
 * after the fire clip's length, may start ejectshell(). The trigger and the kick depend on
 * canfire, weaponnextfield and recoil, which pose() sets. currentammo is shared with the reload
 * code, which refills it.
 */
#include <string>

#include "kits/weapons/camera_recoil.h"
#include "kits/weapons/raycast_firer.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/profile/profile_store.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "player/fpsweaponinputcontroller.h"
#include "player/genericshooter.h"
#include "player/weaponselector.h"
#include "state/gamemanager.h"
#include "state/maingameinfo.h"

// The trigger and the shot: the trigger held, the shot's sound, flash, kick and spent case, and
// the choice between the ray-cast bullet and the visible bullet for far flesh.

using namespace kestrel;

namespace {
const float kProjectileFrom = 30;  // range-test hits farther than this get the visible bullet
const float kRangeTestLength = 200;
const float kMuzzleFlash = 0.05f;  // seconds the flash shows
const int kFiredLevel = 9;         // the mission whose fifth kill marks the first shot
const int kFiredKills = 5;
}  // namespace

void genericShooter::pullTrigger() {
    if (!isreloading && canfire) {
        // weaponnextfield is the zoom's target, so the argument turns false as soon as pose()
        // picks the aiming view, not when the glide ends.
        if (inventory) inventory->showAIM(weaponnextfield != weaponaimFOV);
        if (firePressed()) fire();
    } else if (inventory) {
        inventory->showAIM(false);
    }
}

void genericShooter::fire() {
    // A shot is refused while a clip plays, so the fire clip started by setfire() paces a held
    // trigger.
    if (clipPlaying()) return;
    startSequence(setfire());
    if (currentammo <= 0) reload();
}

void genericShooter::shotSound() {
    AudioSource* source = fireAudioSource.get();
    if (!source || !fireSound) return;
    source->clip = fireSound;
    source->pitch = 0.9f + 0.1f * engine().random().value();
    source->play();
}

void genericShooter::kick() {
    // k is negative, so the gun jumps back along its own z axis; pose() then moves it toward its
    // place again step by step. recoil is 1 when aiming and 5 at the hip.
    const float k = engine().random().range(-0.05f, -0.01f);
    transform().translate({0, 0, k}, Space::Self);
    if (cameracontroller) cameracontroller->dorecoil(recoil);
}

void genericShooter::shootOrLaunch() {
    // The enemies hear every shot, whatever it hits.
    if (Transform* body = player.get())
        if (auto* buttons = body->gameObject().getComponent<FPSWeaponInputController>())
            buttons->shotFired();
    if (!present(mainCamTransform.get(), "the main camera") ||
        !present(projectilePos.get(), "projectilePos"))
        return;
    RaycastHit hit;
    // As the bullets do, the range test looks past trigger volumes to what is solid.
    const bool found = engine().subsystem<PhysicsWorld>().raycast(
        mainCamTransform->position(), projectilePos->forward(), hit, kRangeTestLength,
        uint32_t(ignoreWalkThru), QueryTriggers::Ignore);
    // A hit at exactly 30 still counts as near. Flesh at 45 gets the projectile, a wall at 45 ends
    // the shot here, and a hit at 12 or no hit within 200 goes on to weaponfirer.
    if (found && hit.distance > kProjectileFrom) {
        // Far targets: only people and flesh get the visible bullet; anything else gets nothing.
        const std::string& tag = hit.collider->gameObject().tag();
        if (tag != "Flesh" && tag != "People") return;
        // An empty template is passed as null so that it goes through the same check as the other
        // references.
        if (!present(projectile.empty() ? nullptr : &projectile, "projectile")) return;
        GameObject* made = engine().instantiate(projectile.name, projectilePos->position(),
                                                projectilePos->rotation());
        if (made && weaponcamera.get()) {
            // An Offset.x of 10 adds 0.01 to the aim's x. Without a weapon camera the projectile
            // keeps the rotation of projectilePos.
            const Vector3 aim =
                weaponcamera->transform().forward() + Vector3(Offset.x, Offset.y, 0) * 0.001f;
            made->transform().setRotation(math::lookRotation(aim));
        }
        return;
    }
    if (weaponfirer) weaponfirer->fireShot();
}

Sequence genericShooter::setfire() {
    if (engine().profile().getInt("Levelnumber") == kFiredLevel &&
        GameManager::EnemiesKill == kFiredKills)
        GlobalInfo::MainGameInfo::isFired = true;
    // Taken before the decrement because the code after the wait needs the count at the moment of
    // firing: a shot from 2 cartridges ends with the ready sound and a spent case, one from 1 with
    // neither.
    const bool leavesCartridges = currentammo > 1;
    if (leavesCartridges) {
        startSequence(flashthemuzzle());
        shotSound();
        if (mainCamTransform && transform().parent()) {
            weaponRayOrigin = mainCamTransform->position();
            weaponRayDirection = transform().parent()->forward();
            const Vector3 ahead = weaponRayOrigin + weaponRayDirection * 20.0f;
            weaponLookDirection = glm::normalize(ahead - weaponRayOrigin);
        }
        shootOrLaunch();
        kick();
    } else {
        if (currentammo != 1) reload();
        startSequence(flashthemuzzle());
        shootOrLaunch();
        kick();
        shotSound();
    }
    playClip(fireAnim);
    // Dropping from 1 to 0 lets reloadWhenEmpty() act, though reload() still refuses until the
    // fire clip has stopped playing.
    currentammo -= 1;
    co_await wait(fireAnim ? fireAnim->length() : 0);
    if (leavesCartridges) {
        playOn(myAudioSource.get(), readySound);
        startSequence(ejectshell(shellejectdelay));
    }
}

Sequence genericShooter::ejectshell(float waitTime) {
    co_await wait(waitTime);
    if (shell.empty() || !shellPos.get()) co_return;
    // shellPos is read after the wait, so the case appears where the gun is by then.
    GameObject* made = engine().instantiate(shell.name, shellPos->position(), shellPos->rotation());
    if (Rigidbody* body = made ? made->getComponent<Rigidbody>() : nullptr) {
        body->addRelativeForce({30, 80, 0});
        body->addRelativeTorque({500, 20, 800});
    }
}

Sequence genericShooter::flashthemuzzle() {
    if (Transform* smoke = muzzlesmoke.get())
        if (auto* particles = smoke->gameObject().getComponent<ParticleSystem>())
            particles->emit(1);
    Transform* flash = muzzle.get();
    if (!flash) co_return;
    // A random roll about z keeps successive flashes from looking alike.
    flash->setLocalEulerAngles({0, 0, engine().random().range(0.0f, 360.0f)});
    flash->gameObject().setActive(true);
    co_await wait(kMuzzleFlash);
    flash->gameObject().setActive(false);
}
