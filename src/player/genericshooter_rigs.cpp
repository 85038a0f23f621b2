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
