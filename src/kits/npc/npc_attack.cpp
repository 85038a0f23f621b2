/*
 * Fires single rays on request and hands the damage to what they strike. fireAt checks the
 * cooldown, rolls against hitChance, bends the direction on a miss, then passes the ray to
 * firstHit and the result to deliver. nextShot_ holds the game time from which the gun may fire
 * again, and shots_ and landed_ keep the tally. flashing_ holds the pending sequence that hides
 * the muzzle flash, so that a new shot can replace it.
 */
#include "kits/npc/npc_attack.h"

#include <algorithm>
#include <cmath>

#include "kits/npc/npc_shot.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/messages.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

using namespace kestrel;

namespace {

// Shots pass through the shooter's own parts; they stop at walls, bodies, parts and the player.
constexpr uint32_t kShotLayers = kDefaultRaycastLayers;

}  // namespace

void NpcAttack::describe(Describe<NpcAttack>& d) {
    d.field("fireRate", &NpcAttack::fireRate)
        .field("damage", &NpcAttack::damage)
        .field("accuracy", &NpcAttack::accuracy)
        .field("accurateRange", &NpcAttack::accurateRange)
        .field("range", &NpcAttack::range)
        .field("missSpread", &NpcAttack::missSpread)
        .field("muzzleFlashTime", &NpcAttack::muzzleFlashTime)
        .field("muzzle", &NpcAttack::muzzle)
        .field("muzzleFlash", &NpcAttack::muzzleFlash)
        .field("fireSound", &NpcAttack::fireSound);
}

bool NpcAttack::ready() const {
    return isActiveAndEnabled() && engine().time().time() >= nextShot_;
}

float NpcAttack::hitChance(float distance) const {
    float chance = std::clamp(accuracy, 0.0f, 1.0f);
    // This also covers a range no longer than accurateRange, which leaves no span to fade over.
    // With the defaults, 34 units lies halfway from 8 to 60, so the factor is 0.55 and the chance
    // 0.44.
    if (distance <= accurateRange || range <= accurateRange) return chance;
    float far = math::inverseLerp(accurateRange, range, distance);
    return chance * math::lerp(1.0f, 0.1f, far);
}

Vector3 NpcAttack::muzzlePosition() const {
    if (Transform* point = muzzle.get()) return point->position();
    return transform().position();
}

bool NpcAttack::fireAt(Vector3 aimPoint, const std::vector<Collider*>& ownColliders) {
    // A refused call changes nothing: the cooldown and the shot count move on only after these
    // checks. A fire rate of 0 must stop here, as it is divided by below.
    if (!ready() || !(fireRate > 0)) return false;
    Vector3 from = muzzlePosition();
    Vector3 toAim = aimPoint - from;
    float distance = glm::length(toAim);
    // An aim point on the muzzle gives no direction to normalise.
    if (!(distance > 1e-4f)) return false;
    // Counted from this shot, not from when the gun became ready, so idle time does not build up
    // into a burst. At 2 shots a second the wait is 0.5 seconds.
    nextShot_ = engine().time().time() + 1 / fireRate;
    ++shots_;
    Vector3 direction = toAim / distance;
    Random& random = engine().random();
    if (random.value() > hitChance(distance)) {
        // Thrown off sideways or up, never so little that it still lands in the middle.
        Vector3 side =
            glm::normalize(glm::cross(direction, Vector3(0, 1, 0)) + Vector3(0, 0.001f, 0));
        Vector3 up = glm::cross(side, direction);
        // A roll from 0 to 1 gives one to two times missSpread, so 4 to 8 degrees by default; 4
        // degrees is about 0.7 units off at a distance of 10. The turn picks the side of the aim
        // line, downward included.
        float degrees = missSpread * (1 + random.value());
        float turn = random.range(0.0f, 360.0f) * math::kDegToRad;
        Vector3 axis = side * std::cos(turn) + up * std::sin(turn);
        direction = glm::normalize(math::angleAxis(degrees, axis) * direction);
    }
    flash();
    RaycastHit hit;
    if (firstHit(from, direction, ownColliders, hit)) deliver(hit, direction);
    // True means that the gun fired, even when the ray met nothing.
    return true;
}

bool NpcAttack::firstHit(Vector3 from, Vector3 direction,
                         const std::vector<Collider*>& ownColliders, RaycastHit& hit) {
    auto& physics = engine().subsystem<PhysicsWorld>();
    auto own = [&](const Collider* collider) {
        return std::find(ownColliders.begin(), ownColliders.end(), collider) != ownColliders.end();
    };
    // The muzzle sits outside the shooter's body, so the closest hit is nearly always the one;
    // only a shot back through its own parts needs every hit along the ray.
    if (!physics.raycast(from, direction, hit, range, kShotLayers, QueryTriggers::Ignore))
        return false;
    if (!own(hit.collider)) return true;
    std::vector<RaycastHit> hits =
        physics.raycastAll(from, direction, range, kShotLayers, QueryTriggers::Ignore);
    bool found = false;
    for (const RaycastHit& each : hits) {
        if (own(each.collider)) continue;
        // The first foreign hit has to replace `hit` whatever its distance, because `hit` still
        // holds the shooter's own, closer collider. After that the nearer one wins, so the order
        // of the list does not matter.
        if (!found || each.distance < hit.distance) hit = each;
        found = true;
    }
    return found;
}

void NpcAttack::deliver(const RaycastHit& hit, Vector3 direction) {
    GameObject& struck = hit.collider->gameObject();
    if (auto* receiver = struck.getComponentInParent<NpcShotReceiver>()) {
        // A receiver that declines ends the matter: the shot is not counted as landed, and no
        // "Damage" message follows.
        if (!receiver->takesNpcShots()) return;
        ++landed_;
        receiver->takeNpcShot({damage, direction, transform().position(), &transform()});
        return;
    }
    // The player (and anything else with a Damage operation) hears it as a message.
    if (sendMessageUpwards(struck, "Damage", damage, Receiver::Optional) > 0) ++landed_;
}

void NpcAttack::flash() {
    if (auto* source = gameObject().getComponent<AudioSource>(); source && fireSound)
        source->playOneShot(fireSound);
    GameObject* flashObject = muzzleFlash.get();
    if (!flashObject) return;
    flashObject->setActive(true);
    // The earlier shot's pending hide would otherwise cut this flash short when shots come faster
    // than muzzleFlashTime.
    if (flashing_) stopSequence(flashing_);
    flashing_ = startSequence(hideFlashLater());
}

Sequence NpcAttack::hideFlashLater() {
    co_await wait(muzzleFlashTime);
    // Cleared so that the next flash does not try to stop a sequence that has already done its
    // wait.
    flashing_ = 0;
    if (GameObject* flashObject = muzzleFlash.get()) flashObject->setActive(false);
}

void NpcAttack::onDisable() {
    if (GameObject* flashObject = muzzleFlash.get()) flashObject->setActive(false);
}
