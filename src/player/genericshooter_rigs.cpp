#include "platform/animation/clip_player.h"
#include "platform/core/engine.h"
#include "platform/core/messages.h"
#include "platform/input/input.h"
#include "player/genericshooter.h"
#include "player/weaponselector.h"

// The grenade and melee rigs: a button starts the rig's clip with the gun drawn back, and the gun
// comes back when the clip has played.

using namespace kestrel;

namespace {
const float kGrenadeGap = 1;  // seconds of level time between two throws
}  // namespace

void genericShooter::pressRigButtons() {
    const Input& input = engine().input();
    const float levelTime = engine().time().timeSinceLevelLoad();
    if (inventory && input.button("ThrowGrenade") && !clipPlaying() && inventory->grenade > 0 &&
        canfire && levelTime > inventory->lastGrenade + kGrenadeGap) {
        inventory->lastGrenade = levelTime;
        startSequence(setThrowGrenade());
    }
    if (input.button("Melee") && !clipPlaying() && canfire) startSequence(setMelee());
}

void genericShooter::doRetract() {
    playClip(hideAnim);
}

float genericShooter::drawRig(Transform* rig, const char* message) {
    retract = true;
    canfire = false;
    if (!rig) return 0;
    rig->gameObject().setActive(true);
    sendMessage(rig->gameObject(), message, kNoArgument, Receiver::Optional);
    auto* clips = rig->gameObject().getComponent<ClipPlayer>();
    return clips && clips->clip ? clips->clip->length() : 0;
}

// The rig is read again from its field after the wait: it may have gone meanwhile.
void genericShooter::putRigAway(Transform* rig) {
    retract = false;
    canaim = canfire = true;
    if (rig) rig->gameObject().setActive(false);
}

Sequence genericShooter::setThrowGrenade() {
    co_await wait(drawRig(grenadethrower.get(), "throwstuff"));
    putRigAway(grenadethrower.get());
}

Sequence genericShooter::setMelee() {
    Transform* rig = meleeweapon.get();
    if (rig && rig->gameObject().activeSelf()) co_return;
    co_await wait(drawRig(rig, "melee"));
    putRigAway(meleeweapon.get());
}
