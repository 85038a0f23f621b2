/*
 * Runs the player's body one frame at a time. onFrame builds a movement frame from the camera's
 * yaw, lets one of lieStill, climb and walk set moveDirection, moves the capsule once, and then
 * compares the grounded state with the last frame's to notice take-off and landing. moveDirection
 * is a velocity kept between frames, which is how gravity adds up during a fall. Hit points change
 * through Damage, HealPlayer and regeneration; once they reach 0, the next frame switches off the
 * acting behaviours. The crouch state passes through applyStance to the capsule, the camera height
 * and the permissions to run and climb.
 */
#include "player/playercontroller.h"

#include "frontend/settings/settings.h"

#include <algorithm>
#include <cmath>

#include "kits/weapons/camera_look.h"
#include "kits/weapons/pain_fade.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/math.h"
#include "platform/core/messages.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/image.h"
#include "player/continue_offer.h"
#include "player/genericshooter.h"
#include "player/input_axes.h"
#include "player/playerrotate.h"
#include "player/weaponselector.h"

using namespace kestrel;

namespace {
const float kStandUpClearance = 2.2f;  // free space above the origin needed to change stance
const float kLandSoundGap = 0.8f;      // seconds between two landing sounds
const float kAnimatorDampStep = 0.1f;  // the speed parameter's fixed damping step
const float kFlashDamage = 10;         // the least hit that flashes the screen
const float kNoFlashBelow = 22;        // hit points under which the flash is not shown
const float kMovingFraction = 0.1f;    // of the current speed: below it the player stands still
const float kContinueOfferAt = 10;     // hit points at or below which the continue offer opens
}  // namespace

void playercontroller::describe(Describe<playercontroller>& d) {
    d.field("mycamera", &playercontroller::mycamera)
        .field("jumpHeight", &playercontroller::jumpHeight)
        .field("jumpinterval", &playercontroller::jumpinterval)
        .field("nextjump", &playercontroller::nextjump)
        .field("maxhitpoints", &playercontroller::maxhitpoints)
        .field("hitpoints", &playercontroller::hitpoints)
        .field("regen", &playercontroller::regen)
        .field("healthtext", &playercontroller::healthtext)
        .field("hurtsounds", &playercontroller::hurtsounds)
        .field("alpha", &playercontroller::alpha)
        .field("recoilCamera", &playercontroller::recoilCamera)
        .field("gravity", &playercontroller::gravity)
        .field("rotatespeed", &playercontroller::rotatespeed)
        .field("normalspeed", &playercontroller::normalspeed)
        .field("runspeed", &playercontroller::runspeed)
        .field("crouchspeed", &playercontroller::crouchspeed)
        .field("crouchHeight", &playercontroller::crouchHeight)
        .field("crouching", &playercontroller::crouching)
        .field("normalHeight", &playercontroller::normalHeight)
        .field("camerahighposition", &playercontroller::camerahighposition)
        .field("cameralowposition", &playercontroller::cameralowposition)
        .field("dampTime", &playercontroller::dampTime)
        .field("smoothSpeed", &playercontroller::smoothSpeed)
        .field("localvelocity", &playercontroller::localvelocity)
        .field("climbladder", &playercontroller::climbladder)
        .field("ladderRotation", &playercontroller::ladderRotation)
        .field("ladderposition", &playercontroller::ladderposition)
        .field("ladderforward", &playercontroller::ladderforward)
        .field("climbdirection", &playercontroller::climbdirection)
        .field("climbspeed", &playercontroller::climbspeed)
        .field("canclimb", &playercontroller::canclimb)
        .field("running", &playercontroller::running)
        .field("canrun", &playercontroller::canrun)
        .field("myAudioSource", &playercontroller::myAudioSource)
        .field("myAudioSource2", &playercontroller::myAudioSource2)
        .field("walkloop", &playercontroller::walkloop)
        .field("runloop", &playercontroller::runloop)
        .field("crouchloop", &playercontroller::crouchloop)
        .field("climbloop", &playercontroller::climbloop)
        .field("jumpclip", &playercontroller::jumpclip)
        .field("landclip", &playercontroller::landclip)
        .field("hideselectedweapon", &playercontroller::hideselectedweapon)
        .field("falldamage", &playercontroller::falldamage)
        .field("falltreshold", &playercontroller::falltreshold)
        .field("Deadplayer", &playercontroller::Deadplayer)
        .field("weaponroot", &playercontroller::weaponroot)
        .field("head", &playercontroller::head)
        .field("mask", &playercontroller::mask)
        .field("leanAmt", &playercontroller::leanAmt)
        .field("PainFadeObject", &playercontroller::PainFadeObject)
        .op("HealPlayer", &playercontroller::HealPlayer)
        .op("Damage", &playercontroller::Damage)
        .op("crouchcheck", &playercontroller::crouchcheck);
}

bool playercontroller::present(const void* reference, const char* field) {
    return missing_.present(*this, "playercontroller", reference, field);
}

void playercontroller::onCreate() {
    // A helper object of its own can take the camera's yaw without its pitch, so looking up or
    // down does not tilt the movement. This class creates it and therefore destroys it in
    // onDestroy.
    reference = &engine().createObject("playercontroller reference").transform();
    if (Transform* node = weaponroot.get())
        weaponanimator = node->gameObject().getComponent<Animator>();
    if (Transform* node = head.get()) headanimator = node->gameObject().getComponent<Animator>();
    controller = gameObject().getComponent<CharacterController>();
    rotatescript = gameObject().getComponent<playerrotate>();
    inventory = gameObject().getComponent<weaponselector>();
}

void playercontroller::onDestroy() {
    if (reference) engine().destroy(reference->gameObject());
    reference = nullptr;
}

void playercontroller::onStart() {
    speed = normalspeed;
    cameranextposition = camerahighposition;
    if (GameObject* fade = PainFadeObject.get()) {
        // The flash colour is taken from the scene's image; without an Image the default in the
        // header stays.
        if (Image* image = fade->getComponent<Image>()) paincolor = image->color;
        _PainFadeScript = fade->getComponent<PainFade>();
        // The image has no switch of its own: showing and hiding its object is the switch.
        fade->setActive(false);
    }
}

void playercontroller::onFrame() {
    // Without its mover the player cannot move at all; say so once and keep the hit points going.
    const bool hasMover = present(controller.get(), "the CharacterController");
    const float dt = engine().time().deltaTime();
    const float now = engine().time().time();
    Input& input = engine().input();

    if (present(mycamera.get(), "mycamera"))
        reference->setRotation(math::fromEuler(0, mycamera->eulerAngles().y, 0));
    // The helper has yaw only, so forward is level, and right is forward turned a quarter: (0, 0,
    // 1) gives (1, 0, 0). Without a camera the helper keeps its last rotation and movement still
    // works.
    forward = reference->forward();
    right = Vector3(forward.z, 0, -forward.x);

    const float h = saneAxis(input.axisRaw("Horizontal"));
    const float v = saneAxis(input.axisRaw("Vertical"));
    // Runs once, and before the movement branch. climb and walk both write the body turn's enabled
    // flag, but neither runs for a player who is down, so the switch-off holds.
    if (isDown() && !actingStopped_) stopActing();
    if (hasMover) {
        // Read before this frame's move, so the run test, the sounds and the animators react to
        // the motion of the move before.
        localvelocity = transform().inverseTransformDirection(controller->velocity());
        // Being down outranks everything else. Climbing needs the player off the ground: at the
        // foot of a ladder it walks, and touching the ground ends the climb even while climbladder
        // is still set.
        if (isDown())
            lieStill(dt);
        else if (climbladder && !controller->isGrounded() && canclimb)
            climb(v, dt);
        else
            walk(h, v, dt, now);
    }

    // A nearly dead player opens the mission controller's continue offer (none outside a mission).
    if (hitpoints <= kContinueOfferAt)
        if (ContinueOffer* offer = engine().findObjectOfType<ContinueOffer>())
            offer->XHealthReward();
    followCameraHeight(dt);
    if (hasMover) {
        driveAnimators(controller->isGrounded());
        controller->move(moveDirection * dt);
        // Asked again because the move may have changed it. prevGrounded starts false, so a player
        // who begins on the ground counts as landing in the first frame, with at most one frame of
        // airTime.
        const bool grounded = controller->isGrounded();
        if (prevGrounded && !grounded) {
            if (present(myAudioSource2.get(), "myAudioSource2"))
                myAudioSource2->playOneShot(jumpclip);
        } else if (!prevGrounded && grounded) {
            landed(now);
        }
        prevGrounded = grounded;
    }
    // Not clamped: a frame may end a little above the maximum, and the next ones add nothing.
    // A player who is down stays down.
    if (hitpoints < maxhitpoints && !isDown()) hitpoints += regen * dt;
    showHealth();
}

void playercontroller::climb(float v, float dt) {
    if (inventory) inventory->hideweapons = true;
    // Time on the ladder does not count as falling: after letting go, the fall is measured from
    // that moment.
    airTime = 0;
    crouching = false;
    if (present(myAudioSource.get(), "myAudioSource")) {
        // climb does not set speed, so the comparison uses the value walk left behind: after
        // walking at 4, the loop plays from 0.4 upwards.
        if (glm::length(localvelocity) / speed >= kMovingFraction) {
            myAudioSource->clip = climbloop;
            myAudioSource->loop = true;
            if (!myAudioSource->isPlaying()) myAudioSource->play();
        } else {
            myAudioSource->stop();
        }
    }
    const Vector3 toLadder = ladderposition - transform().position();
    const float distance = glm::length(toLadder);
    // A unit pull towards the ladder's point, whatever the distance. Within 0.05 it is dropped,
    // which avoids dividing by almost nothing and being tugged back and forth around the point.
    addVector = distance > 0.05f ? toLadder / distance : Vector3(0, 0, 0);
    if (rotatescript) rotatescript->setEnabled(false);
    Vector3 climbStep = v * climbdirection;
    // Normalizing makes a half-pushed stick climb as fast as a full one. The length test is needed
    // because normalizing a zero vector gives NaN, which would spread into the position.
    if (glm::length(climbStep) > 0) climbStep = glm::normalize(climbStep);
    targetDirection = climbStep;
    // Replaces y as well, so no fall speed survives on the ladder. The two unit vectors add up: at
    // climbspeed 2, a climb at right angles to the pull moves at about 2.83.
    moveDirection = (climbStep + addVector) * climbspeed;
    transform().setRotation(
        math::lerp(transform().rotation(), math::lookRotation(ladderforward), dt * 8));
}

void playercontroller::walk(float h, float v, float dt, float now) {
    if (inventory) inventory->hideweapons = false;
    if (rotatescript) rotatescript->setEnabled(true);
    // Both axes at 1 give a length of about 1.41; normalizing below brings this back to 1, so
    // diagonals are no faster than straight steps.
    targetDirection = h * right + v * forward;
    targetVelocity =
        glm::length(targetDirection) > 0 ? glm::normalize(targetDirection) : Vector3(0, 0, 0);
    Input& input = engine().input();
    if (controller->isGrounded()) {
        airTime = 0;
        // The toggle comes before applyStance so that the capsule and camera target follow in the
        // same frame.
        if (input.buttonDown("Crouch")) crouchcheck();
        applyStance();
        const bool jump = input.button("Jump") && now > nextjump;
        if (jump) {
            nextjump = now + jumpinterval;
            // This is a speed, not a height: with 2 and a gravity of 20 the rise is about 2 * 2 /
            // (2 * 20) = 0.1 units.
            moveDirection.y = jumpHeight;
            if (present(myAudioSource.get(), "myAudioSource")) myAudioSource->playOneShot(jumpclip);
            // A jump from a crouch tries to stand up, and stays crouched if something is overhead.
            // applyStance has already run, so the taller capsule waits for the next grounded
            // frame.
            if (crouching) crouchcheck();
        }
        for (Animator* animator : {weaponanimator.get(), headanimator.get()})
            if (animator) animator->setBool("jump", jump);
        playMovementLoop();
    } else {
        airTime += dt;
        moveDirection.y -= gravity * dt;
        // Every frame in the air pushes the next jump out, so a held "Jump" waits for the ground.
        nextjump = now + jumpinterval;
        if (present(myAudioSource.get(), "myAudioSource")) myAudioSource->pause();
    }
    // The forward speed test means a run grows out of a walk: holding "Fire2" from standstill,
    // sideways or backwards does not start one.
    running = input.button("Fire2") && canrun && canrun2 && localvelocity.z > 0.5f;
    // Set after playMovementLoop, which therefore chooses its clip by the previous frame's speed.
    speed = running ? runspeed : crouching ? crouchspeed : normalspeed;
    targetVelocity *= speed;
    // x and z are replaced while y is left alone, since it carries the jump and the fall.
    moveDirection.x = targetVelocity.x;
    moveDirection.z = targetVelocity.z;
}

void playercontroller::lieStill(float dt) {
    // No step and no jump; a player who went down in the air or on a ladder still falls.
    running = false;
    moveDirection.x = moveDirection.z = 0;
    if (!controller->isGrounded()) moveDirection.y -= gravity * dt;
    if (myAudioSource.get()) myAudioSource->pause();
}

void playercontroller::stopActing() {
    actingStopped_ = true;
    // The view sinks to the crouched height: the player sees at once that it is down.
    cameranextposition = cameralowposition;
    // Everything that turns the controls into actions stops: the body turn, the vertical look,
    // the weapon changes, and every weapon's trigger, reload, grenade and knife.
    if (rotatescript) rotatescript->setEnabled(false);
    if (auto* look = gameObject().getComponentInChildren<CameraLook>(true)) look->setEnabled(false);
    // The weapons are reached through the inventory's list, so without one there is nothing more
    // to switch off.
    if (!inventory) return;
    inventory->setEnabled(false);
    for (const Ref<Transform>& weapon : inventory->Weapons)
        if (Transform* node = weapon.get())
            if (auto* gun = node->gameObject().getComponent<genericShooter>())
                gun->setEnabled(false);
}

void playercontroller::applyStance() {
    const float height = crouching ? crouchHeight : normalHeight;
    controller->height = height;
    // Half the height keeps the capsule's bottom at the origin in both stances: height 2 is
    // centred at 1, height 1 at 0.5. A fixed centre would lift the feet or sink them into the
    // floor.
    controller->center = Vector3(0, height / 2, 0);
    // Standing also lifts a running reload's climbing ban.
    canrun = canrun2 = canclimb = !crouching;
    cameranextposition = crouching ? cameralowposition : camerahighposition;
    leanAmt = crouching ? 1.0f : 0.0f;
}

void playercontroller::playMovementLoop() {
    if (!present(myAudioSource.get(), "myAudioSource")) return;
    AudioSource& source = *myAudioSource;
    if (glm::length(localvelocity) / speed < kMovingFraction) {
        source.pause();
        return;
    }
    auto holds = [&](const AudioClipRef& clip) { return clip && source.clip == clip; };
    // Exact comparison works because speed is assigned straight from these fields. Running and
    // crouching replace just the other ground loops, while walking sets its clip whatever was
    // there, the climbing loop included.
    if (speed == runspeed) {
        if (holds(walkloop) || holds(crouchloop)) source.clip = runloop;
    } else if (speed != crouchspeed) {
        source.clip = walkloop;
    } else if (holds(walkloop) || holds(runloop)) {
        source.clip = crouchloop;
    }
    source.loop = true;
    if (!source.isPlaying()) source.play();
}

void playercontroller::landed(float now) {
    // airTime still holds the length of the flight, because walk clears it in the next grounded
    // frame. With falldamage 50, 2.5 seconds cost 2.5 * 50 * 2 = 250 hit points; 2 seconds or less
    // cost nothing by default.
    if (airTime > falltreshold) Damage(airTime * falldamage * 2);
    const bool quiet = !myAudioSource.get() || !myAudioSource->isPlaying();
    if (quiet && now > nextcheck && present(myAudioSource2.get(), "myAudioSource2"))
        myAudioSource2->playOneShot(landclip);
    // Silent landings push the gap out too. After a sound at 10.0, a landing at 10.5 is silent and
    // moves the limit to 11.3, so one at 11.2 is silent as well.
    nextcheck = now + kLandSoundGap;
}

void playercontroller::followCameraHeight(float dt) {
    if (!mycamera.get()) return;  // reported with the movement frame
    Vector3 local = mycamera->localPosition();
    // Covers a share of the remaining distance, so the camera slows as it arrives. With dt 0.05
    // the share is 0.2: from 1.75 towards 0.9 the first step ends at 1.58.
    cameranewpositionY = math::lerp(local.y, cameranextposition, dt * 4);
    cameranewposition = Vector3(local.x, cameranewpositionY, local.z);
    mycamera->setLocalPosition(cameranewposition);
}

void playercontroller::driveAnimators(bool grounded) {
    const float moving = glm::length(localvelocity);
    for (Animator* animator : {weaponanimator.get(), headanimator.get()}) {
        if (!animator) continue;
        animator->setBool("grounded", grounded);
        animator->setFloat("speed", moving, dampTime, kAnimatorDampStep);
    }
}

void playercontroller::showHealth() {
    // The count itself may run below 0 (hits keep landing on a player who is down); what the
    // player reads never does.
    if (present(healthtext.get(), "healthtext"))
        healthtext->text = formatRoundedHalfEven(std::max(0.0f, hitpoints) / 10);
}

void playercontroller::HealPlayer(float healAmt) {
    // Between 0 and 1 the player is not down yet: a heal does nothing there, but regeneration can
    // still lift it.
    if (hitpoints < 1) return;
    hitpoints = std::min(maxhitpoints, hitpoints + healAmt);
}

void playercontroller::Damage(float damage) {
    // A NaN would stick in hitpoints: comparisons with it are false, so the player would neither
    // go down nor regenerate.
    if (!std::isfinite(damage)) {
        engine().log().warning("playercontroller.Damage: ignored a damage of " +
                               formatShortest(damage));
        return;
    }
    if (present(recoilCamera.get(), "recoilCamera"))
        sendMessage(recoilCamera->gameObject(), "dorecoil", damage / 30, Receiver::Optional);
    const bool moving = myAudioSource.get() && myAudioSource->isPlaying();
    // Tested before the subtraction, so the hit that brings the player down is still heard, while
    // later ones below 0 are silent. A playing movement loop also suppresses the sound.
    if (!moving && hitpoints >= 0) playPainSound();
    engine().subsystem<Settings>().hitTaken(damage);
    hitpoints -= damage;
    GameObject* flash = PainFadeObject.get();
    if (damage >= kFlashDamage && present(flash, "PainFadeObject")) {
        flash->setActive(true);
        if (_PainFadeScript) _PainFadeScript->startFade(paincolor, 0.5f);
    }
    // Comes after both the subtraction and the start of the flash, so it has the last word: a hit
    // of 10 at 30 hit points leaves 20, and the flash just shown is hidden again.
    if (hitpoints < kNoFlashBelow && flash) flash->setActive(false);
}

void playercontroller::playPainSound() {
    // Slot 0 holds the sound played last and is never picked, so two are the fewest that work.
    if (hurtsounds.size() < 2 || !present(myAudioSource2.get(), "myAudioSource2")) return;
    const size_t picked = size_t(engine().random().range(1, int(hurtsounds.size())));
    myAudioSource2->pitch = 0.9f + 0.1f * engine().random().value();
    myAudioSource2->playOneShot(hurtsounds[picked]);
    // The swap keeps the clip just played out of the next pick; with two clips they simply
    // alternate.
    std::swap(hurtsounds[0], hurtsounds[picked]);
}

// Flips the flag and leaves the capsule to applyStance. The same upward ray guards both
// directions, so an obstacle overhead refuses crouching as well as standing. At a normalHeight of
// 2 it asks for 0.2 units to spare.
void playercontroller::crouchcheck() {
    RaycastHit hit;
    const bool blocked = engine().subsystem<PhysicsWorld>().raycast(
        transform().position(), {0, 1, 0}, hit, kStandUpClearance, uint32_t(mask));
    if (!blocked) crouching = !crouching;
}
