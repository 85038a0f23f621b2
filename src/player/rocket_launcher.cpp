#include "player/rocket_launcher.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "player/weaponselector.h"

using namespace kestrel;

namespace {
const float kPressed = 0.1f;  // an axis above this counts as a held button
const float kNearest = 1;     // an aim point closer than this to the muzzle: fly along the look
}  // namespace

void RocketLauncher::describe(Describe<RocketLauncher>& d) {
    d.field("rocket", &RocketLauncher::rocket)
        .field("muzzle", &RocketLauncher::muzzle)
        .field("aim", &RocketLauncher::aim)
        .field("player", &RocketLauncher::player)
        .field("ammo", &RocketLauncher::ammo)
        .field("currentammo", &RocketLauncher::currentammo)
        .field("fireInterval", &RocketLauncher::fireInterval)
        .field("reloadTime", &RocketLauncher::reloadTime)
        .field("range", &RocketLauncher::range)
        .field("fireSound", &RocketLauncher::fireSound)
        .field("reloadSound", &RocketLauncher::reloadSound)
        .field("audio", &RocketLauncher::audio)
        .op("doRetract", &RocketLauncher::doRetract)
        .op("doNormal", &RocketLauncher::doNormal)
        .op("pickAmmo", &RocketLauncher::pickAmmo);
}

void RocketLauncher::onStart() {
    capacity_ = std::max(currentammo, 1);
    doNormal();
}

void RocketLauncher::doNormal() {
    if (!inventory_ && player.get()) {
        inventory_ = player->gameObject().getComponent<weaponselector>();
        if (inventory_) inventory_->InitCurrentWeaponAmmo(ammo);
    }
    ready_ = true;
}

void RocketLauncher::doRetract() {
    ready_ = false;
    if (inventory_) inventory_->showAIM(false);
}

// Hiding the launcher stops its reload sequence: the reload is dropped, not left half done, so
// the selector may change weapons again and the next activation reloads from the start.
void RocketLauncher::onDisable() {
    if (!reloading_) return;
    reloading_ = false;
    if (inventory_) inventory_->canswitch = true;
}

void RocketLauncher::onFrame() {
    if (inventory_) inventory_->currentammo = currentammo;
    const Input& input = engine().input();
    if (!ready_ || reloading_) {
        if (inventory_) inventory_->showAIM(false);
        return;
    }
    if (currentammo <= 0 || (input.button("Reload") && currentammo < capacity_)) {
        if (ammo > 0) reload();
        if (inventory_) inventory_->showAIM(false);
        return;
    }
    if (inventory_) inventory_->showAIM(true);
    const bool pressed = input.button("Fire1") || input.axis("Fire1") > kPressed;
    if (pressed && engine().time().time() >= nextShot_) fire();
}

Vector3 RocketLauncher::aimPoint(Vector3 from) const {
    const Transform* eye = aim.get();
    if (!eye) eye = &transform();
    const Vector3 look = eye->forward();
    RaycastHit hit;
    // The eye sits inside the player's own capsule, which a ray from inside does not meet.
    Vector3 point = eye->position() + look * range;
    if (engine().subsystem<PhysicsWorld>().raycast(eye->position(), look, hit, range,
                                                   kDefaultRaycastLayers, QueryTriggers::Ignore))
        point = hit.point;
    return glm::distance(point, from) < kNearest ? from + look * range : point;
}

// The muzzle, unless something stands between the eye and it (the player pressed against a
// wall): a rocket starting inside the wall would not see it, so it starts from the eye instead.
Vector3 RocketLauncher::launchPoint() const {
    const Vector3 tip = (muzzle.get() ? *muzzle.get() : transform()).position();
    const Transform* eye = aim.get();
    if (!eye) return tip;
    const Vector3 toTip = tip - eye->position();
    const float reach = glm::length(toTip);
    RaycastHit hit;
    if (reach > 0 &&
        engine().subsystem<PhysicsWorld>().raycast(eye->position(), toTip / reach, hit, reach,
                                                   kDefaultRaycastLayers, QueryTriggers::Ignore))
        return eye->position();
    return tip;
}

void RocketLauncher::fire() {
    const Vector3 from = launchPoint();
    const Vector3 direction = glm::normalize(aimPoint(from) - from);
    if (!engine().instantiate(rocket.name, from, math::lookRotation(direction))) return;
    --currentammo;
    ++rocketsFired_;
    nextShot_ = engine().time().time() + fireInterval;
    play(fireSound);
}

void RocketLauncher::reload() {
    reloading_ = true;
    if (inventory_) inventory_->canswitch = false;
    play(reloadSound);
    startSequence(reloadSequence());
}

Sequence RocketLauncher::reloadSequence() {
    co_await wait(reloadTime);
    const int moved = std::min(capacity_ - currentammo, ammo);
    currentammo += moved;
    ammo -= moved;
    reloading_ = false;
    if (inventory_) {
        inventory_->UpdateCurrentWeaponAmmo(ammo);
        inventory_->canswitch = true;
    }
}

void RocketLauncher::play(const AudioClipRef& clip) {
    AudioSource* source = audio.get();
    if (!source || !clip) return;
    source->playOneShot(clip, 1);
}
