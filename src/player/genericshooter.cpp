#include "player/genericshooter.h"

#include "frontend/settings/settings.h"

#include <algorithm>

#include "kits/weapons/camera_recoil.h"
#include "kits/weapons/raycast_firer.h"
#include "mission/gamemanager.h"
#include "platform/animation/clip_player.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/messages.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/profile/profile_store.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "player/fpsweaponinputcontroller.h"
#include "player/playercontroller.h"
#include "player/weaponselector.h"
#include "state/maingameinfo.h"

using namespace kestrel;

namespace {
const float kProjectileFrom = 30;  // range-test hits farther than this get the visible bullet
const float kRangeTestLength = 200;
const float kMuzzleFlash = 0.05f;  // seconds the flash shows
const float kPressed = 0.1f;       // an axis above this counts as a held button
const float kGrenadeGap = 1;       // seconds of level time between two throws
const int kFiredLevel = 9;         // the mission whose fifth kill marks the first shot
const int kFiredKills = 5;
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

bool genericShooter::present(const void* reference, const char* field) {
    return missing_.present(*this, "genericShooter", reference, field);
}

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
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (myanimation) myanimation->stop();
    onstart();
}

void genericShooter::onstart() {
    for (AudioSource* source : {myAudioSource.get(), fireAudioSource.get()})
        if (source) source->stop();
    if (!weaponfirer && rayfirer.get())
        weaponfirer = rayfirer->gameObject().getComponent<RaycastFirer>();
    if (present(weaponfirer, "rayfirer (with a RaycastFirer)")) {
        weaponfirer->inaccuracy = inaccuracy;
        weaponfirer->damage = damage;
        weaponfirer->range = range;
        weaponfirer->force = force;
        weaponfirer->projectilecount = projectilecount;
    }
    if (!inventory && player.get()) {
        inventory = player->gameObject().getComponent<weaponselector>();
        if (inventory) inventory->InitCurrentWeaponAmmo(ammo);
    }
    if (inventory) inventory->showAIM(false);
    if (myanimation) myanimation->stop();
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

void genericShooter::playOn(AudioSource* source, const AudioClipRef& clip) {
    if (!source || !clip) return;
    source->clip = clip;
    source->loop = false;
    source->volume = 1;
    source->play();
}

bool genericShooter::firePressed() const {
    const Input& input = engine().input();
    return input.button("Fire1") || input.axis("Fire1") > kPressed;
}

void genericShooter::onFrame() {
    Input& input = engine().input();
    const float dt = engine().time().deltaTime();
    if (input.button("Reload") && currentammo != clipSize && ammo > 0) reload();

    // The player's field of view widens or narrows the hip view and the zoom alike, at once
    // when the settings change (even paused); the zoom still glides.
    const Settings& settings = engine().subsystem<Settings>();
    const float viewScale = settings.fieldOfViewScale();
    if (mainCamera && settings.version() != settingsSeen) {
        mainCamera->fieldOfView = std::clamp(nextField * viewScale, 1.0f, 179.0f);
        settingsSeen = settings.version();
    }
    if (mainCamera)
        mainCamera->fieldOfView =
            math::lerp(mainCamera->fieldOfView, nextField * viewScale, 2 * dt);
    if (Camera* weaponView = weaponcamera.get())
        weaponView->fieldOfView = math::lerp(weaponView->fieldOfView, weaponnextfield, 2 * dt);
    if (inventory) inventory->currentammo = currentammo;

    const float levelTime = engine().time().timeSinceLevelLoad();
    if (inventory && input.button("ThrowGrenade") && !clipPlaying() && inventory->grenade > 0 &&
        canfire && levelTime > inventory->lastGrenade + kGrenadeGap) {
        inventory->lastGrenade = levelTime;
        startSequence(setThrowGrenade());
    }
    if (input.button("Melee") && !clipPlaying() && canfire) startSequence(setMelee());

    pose(speed * dt);

    if (currentammo <= 0) {
        if (ammo > 0) {
            reload();
        } else {
            canfire = canreload = false;
            AudioSource* source = myAudioSource.get();
            if (firePressed() && source && !source->isPlaying())
                playOn(source, emptySound);
            else
                canreload = true;
        }
    }
    if (!isreloading && canfire) {
        if (inventory) inventory->showAIM(weaponnextfield != weaponaimFOV);
        if (firePressed()) fire();
    } else if (inventory) {
        inventory->showAIM(false);
    }
}

void genericShooter::pose(float step) {
    Transform& node = transform();
    const bool running = playercontrol && playercontrol->running;
    if (retract) {
        canaim = canfire = false;
        node.setLocalPosition(math::moveTowards(node.localPosition(), retractPos, 2 * step));
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else if (running) {
        canfire = false;
        node.setLocalPosition(math::moveTowards(node.localPosition(), runposition, step));
        wantedrotation = Vector3(runXrotation, runYrotation, 0);
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else {
        canfire = true;
        wantedrotation = Vector3(0, 0, 0);
        const Input& input = engine().input();
        const bool aiming = (input.button("Aim") || input.axis("Aim") > kPressed) && canaim;
        if (aiming) {
            inaccuracy = spreadAim;
            node.setLocalPosition(math::moveTowards(node.localPosition(), aimposition, step));
            recoil = 1;
            weaponnextfield = weaponaimFOV;
            nextField = aimFOV;
        } else {
            inaccuracy = spreadNormal;
            node.setLocalPosition(math::moveTowards(node.localPosition(), normalposition, step));
            nextField = normalFOV;
            weaponnextfield = weaponnormalFOV;
            recoil = 5;
        }
    }
    node.setLocalRotation(
        math::lerp(node.localRotation(), math::fromEuler(wantedrotation), 3 * step));
}

void genericShooter::fire() {
    if (clipPlaying()) return;
    startSequence(setfire());
    if (currentammo <= 0) reload();
}

void genericShooter::reload() {
    if (clipPlaying() || !canreload || isreloading) return;
    startSequence(setreload());
    const float half = reloadAnim ? reloadAnim->length() / 2 : 0;
    startSequence(deactivateShell(half));
    playOn(myAudioSource.get(), reloadSound);
    playClip(reloadAnim);
}

void genericShooter::doRetract() {
    playClip(hideAnim);
}

void genericShooter::shotSound() {
    AudioSource* source = fireAudioSource.get();
    if (!source || !fireSound) return;
    source->clip = fireSound;
    source->pitch = 0.9f + 0.1f * engine().random().value();
    source->play();
}

void genericShooter::kick() {
    const float k = engine().random().range(-0.05f, -0.01f);
    transform().translate({0, 0, k}, Space::Self);
    if (cameracontroller) cameracontroller->dorecoil(recoil);
}

void genericShooter::shootOrLaunch() {
    // The enemies hear every shot, whatever it hits.
    if (Transform* body = player.get())
        if (auto* buttons = body->gameObject().getComponent<FPSWeaponInputController>())
            buttons->shotFired();
    if (!present(mainCamTransform, "the main camera") ||
        !present(projectilePos.get(), "projectilePos"))
        return;
    RaycastHit hit;
    // As the bullets do, the range test looks past trigger volumes to what is solid.
    const bool found = engine().subsystem<PhysicsWorld>().raycast(
        mainCamTransform->position(), projectilePos->forward(), hit, kRangeTestLength,
        uint32_t(ignoreWalkThru), QueryTriggers::Ignore);
    if (found && hit.distance > kProjectileFrom) {
        // Far targets: only people and flesh get the visible bullet; anything else gets nothing.
        const std::string& tag = hit.collider->gameObject().tag();
        if (tag != "Flesh" && tag != "People") return;
        if (!present(projectile.empty() ? nullptr : &projectile, "projectile")) return;
        GameObject* made = engine().instantiate(projectile.name, projectilePos->position(),
                                                projectilePos->rotation());
        if (made && weaponcamera.get()) {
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
    GameObject* made = engine().instantiate(shell.name, shellPos->position(), shellPos->rotation());
    if (Rigidbody* body = made ? made->getComponent<Rigidbody>() : nullptr) {
        body->addRelativeForce({30, 80, 0});
        body->addRelativeTorque({500, 20, 800});
    }
}

Sequence genericShooter::deactivateShell(float waitTime) {
    Transform* magazine = clipShell.get();
    if (magazine) magazine->gameObject().setActive(false);
    co_await wait(waitTime);
    if (magazine) magazine->gameObject().setActive(true);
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

Sequence genericShooter::flashthemuzzle() {
    if (Transform* smoke = muzzlesmoke.get())
        if (auto* particles = smoke->gameObject().getComponent<ParticleSystem>())
            particles->emit(1);
    Transform* flash = muzzle.get();
    if (!flash) co_return;
    flash->setLocalEulerAngles({0, 0, engine().random().range(0.0f, 360.0f)});
    flash->gameObject().setActive(true);
    co_await wait(kMuzzleFlash);
    flash->gameObject().setActive(false);
}

float genericShooter::rigLength(Transform* rig) const {
    auto* clips = rig ? rig->gameObject().getComponent<ClipPlayer>() : nullptr;
    return clips && clips->clip ? clips->clip->length() : 0;
}

Sequence genericShooter::setThrowGrenade() {
    canfire = false;
    retract = true;
    Transform* rig = grenadethrower.get();
    if (rig) {
        rig->gameObject().setActive(true);
        sendMessage(rig->gameObject(), "throwstuff", kNoArgument, Receiver::Optional);
    }
    co_await wait(rigLength(rig));
    retract = false;
    canaim = canfire = true;
    if (rig) rig->gameObject().setActive(false);
}

Sequence genericShooter::setMelee() {
    Transform* rig = meleeweapon.get();
    if (rig && rig->gameObject().activeSelf()) co_return;
    retract = true;
    canfire = false;
    if (rig) {
        rig->gameObject().setActive(true);
        sendMessage(rig->gameObject(), "melee", kNoArgument, Receiver::Optional);
    }
    co_await wait(rigLength(rig));
    retract = false;
    canaim = canfire = true;
    if (rig) rig->gameObject().setActive(false);
}
