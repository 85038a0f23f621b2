#include "game/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/autoplay_bot_sight.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/navigation/navigation_world.h"
#include "player/playercontroller.h"

using namespace kestrel;
using botsight::flat;

namespace {

constexpr float kDegrees = 57.2957795f;
// A corner of the path counts as reached this near (metres, on the ground plane).
constexpr float kCornerReached = 0.8f;
// Hit points that fell within this many seconds count as a fresh hit.
constexpr double kFreshHit = 0.6;
// Seconds between two presses of the crouch control, the time a stance takes to change.
constexpr double kCrouchPressGap = 0.4;
// A vehicle out of sight is walked toward until this near, never onto; a seen one nearer than
// the next figure is backed away from, a few metres at a time.
constexpr float kVehicleApproach = 10;
constexpr float kVehicleTooNear = 12;
constexpr float kBackOff = 4;
// Metres above the bot's feet from which a target is flying.
constexpr float kAirborne = 6;

float yawOf(Vector3 direction) {
    return std::atan2(direction.x, direction.z) * kDegrees;
}
float pitchOf(Vector3 direction) {
    const float length = glm::length(direction);
    return length > 0 ? std::asin(std::clamp(direction.y / length, -1.0f, 1.0f)) * kDegrees : 0;
}
// The signed difference b - a between two angles, in -180..180.
float angleBetween(float a, float b) {
    return std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
}
float degreesOff(Vector3 toward, Vector3 forward) {
    return std::acos(std::clamp(glm::dot(glm::normalize(toward), forward), -1.0f, 1.0f)) * kDegrees;
}

}  // namespace

AutoplayBot::AutoplayBot(Engine& engine, AutoplayBotSettings settings)
    : engine_(engine),
      random_(engine.options().seed ^ 0x9e3779b97f4a7c15ull),
      settings_(settings),
      horizontal_("Horizontal"),
      vertical_("Vertical"),
      lookX_("Mouse X"),
      lookY_("Mouse Y"),
      fire_("Fire1"),
      reload_("Reload"),
      grenade_("ThrowGrenade"),
      jump_("Jump"),
      crouch_("Crouch") {}

void AutoplayBot::poll(const InputFrame& frame, RawInput& into) {
    const double now = frame.unscaledTime;
    const float delta = std::max(frame.unscaledDelta, 1e-4f);
    if (pressPanelButton(now, into)) return;

    GameObject* player = engine_.findWithTag("Player");
    Transform* camera = player ? player->transform().find("Look/Main Camera") : nullptr;
    if (!player || !camera) return;
    // The health bar: the share of the most hit points left, and whether it just fell; and
    // whether it is crouching, as a player knows from the height of the view.
    float health = 1;
    const auto* body = player->getComponent<playercontroller>();
    if (body && body->maxhitpoints > 0) {
        if (lastHealth_ >= 0 && body->hitpoints < lastHealth_) hurtAt_ = now;
        lastHealth_ = body->hitpoints;
        health = body->hitpoints / body->maxhitpoints;
    }

    const Vector3 eye = camera->position();
    if (now >= nextRetarget_) {
        nextRetarget_ = now + settings_.retargetEvery;
        chooseTarget(eye, now);
    }
    const Vector3 position = player->transform().position();
    Vector3 goal{0, 0, 0};
    errand_ = chooseErrand(position, health, now, goal);
    if (errand_ == Errand::None)
        path_.clear();
    else
        walkTo(goal, player->transform(), *camera, now, into);
    // Hurt, it keeps low: behind its cover, and where it stands to fight, until healed. The
    // crouch control switches the stance at each press.
    if (health >= settings_.leaveCoverAbove) keepLow_ = false;
    const bool low = (errand_ == Errand::Cover && glm::length(flat(goal - position)) < 1.2f) ||
                     (keepLow_ && errand_ == Errand::None);
    if (body && low != body->crouching && now >= nextCrouchPress_) {
        nextCrouchPress_ = now + kCrouchPressGap;
        into.holdButton(crouch_);
    }

    if (aimable())
        look(*camera, aimPoint() - eye, delta, into);
    else if (corner_ < path_.size())
        look(*camera, flat(path_[corner_] - eye), delta, into);
    else if (GameObject* hidden = target_.object.get())
        look(*camera, flat(hidden->transform().position() - eye), delta, into);
    Vector3 bomb;
    fight(*camera, lastKillMustWait(nearestBombPoint(position, bomb)), now, into);
}

AutoplayBot::Errand AutoplayBot::chooseErrand(const Vector3& position, float health, double now,
                                              Vector3& goal) {
    // In cover it stays a while, then fights again (crouched, while hurt); it goes back to cover
    // only some time later, so that shelling from afar does not keep it there.
    if (errand_ == Errand::Cover && now < coverUntil_) {
        goal = coverAt_;
        return Errand::Cover;
    }
    if (now - hurtAt_ < kFreshHit && health < settings_.coverBelow &&
        now >= coverUntil_ + settings_.coverAgainAfter) {
        const Vector3 threat = target_.object.get() && !target_.visible
                                   ? target_.object->transform().position()
                                   : threat_;
        keepLow_ = true;
        // With no block near enough to hide behind, it gets down where it stands.
        if (!coverSpot(position, threat, coverAt_)) coverAt_ = position;
        coverUntil_ = now + settings_.coverTime;
        goal = coverAt_;
        return Errand::Cover;
    }
    if (now - hurtAt_ < kFreshHit && health < settings_.coverBelow) keepLow_ = true;
    if (health < settings_.healthBelow && nearestHealthPack(position, goal)) return Errand::Health;
    if (nearestBombPoint(position, goal)) return Errand::Bomb;
    GameObject* target = target_.object.get();
    if (!target) return Errand::None;
    // A vehicle's shells burst round it: too near one, it backs away while it shoots.
    if (target_.vehicle && target_.visible && target_.distance < kVehicleTooNear) {
        const Vector3 away = flat(position - target->transform().position());
        if (glm::length(away) > 1e-3f) {
            goal = position + glm::normalize(away) * kBackOff;
            return Errand::BackOff;
        }
    }
    // Soldiers are fought from near; a vehicle from a little farther, where its shells land
    // less often and a grenade still reaches. Aircraft come round again by themselves: walking
    // after one only leads into the guns on the ground.
    const float standOff =
        target_.vehicle ? settings_.vehicleStandOffRange : settings_.standOffRange;
    const bool fighting = target_.visible && target_.distance <= standOff;
    const bool atVehicle = target_.vehicle && target_.distance <= kVehicleApproach;
    const bool airborne = target->transform().position().y > position.y + kAirborne;
    if (fighting || atVehicle || airborne) return Errand::None;
    goal = target->transform().position();
    return Errand::Hunt;
}

bool AutoplayBot::aimable() const {
    GameObject* object = target_.object.get();
    return object && botsight::standing(*object) && target_.visible &&
           target_.distance <= settings_.engageRange;
}

Vector3 AutoplayBot::aimPoint() const {
    GameObject* object = target_.object.get();
    return object ? object->transform().position() + target_.aimOffset : Vector3{};
}

void AutoplayBot::walkTo(const Vector3& goal, const Transform& player, const Transform& camera,
                         double now, RawInput& into) {
    const Vector3 position = player.position();
    if (now >= nextRepath_ || glm::length(goal - pathGoal_) > 8 ||
        (glm::length(goal - pathGoal_) > 1 && errand_ != Errand::Hunt)) {
        nextRepath_ = now + settings_.repathEvery;
        pathGoal_ = goal;
        corner_ = 0;
        if (auto* navigation = engine_.findSubsystem<NavigationWorld>())
            if (!navigation->findPath(position, goal, path_)) path_.clear();
        // Off the mesh's end, the last stretch is walked straight (onto a bomb point's pad).
        if (errand_ != Errand::Hunt) path_.push_back(goal);
    }
    while (corner_ < path_.size() && glm::length(flat(path_[corner_] - position)) < kCornerReached)
        ++corner_;
    if (corner_ >= path_.size()) return;

    // A body that has not moved for a second is stuck on something: sidestep a while and jump.
    if (now >= stuckCheckAt_) {
        if (glm::length(flat(position - lastPosition_)) < 0.3f) {
            sidestep_ = random_.value() < 0.5f ? -1.0f : 1.0f;
            sidestepUntil_ = now + 0.6;
            into.holdButton(jump_);
            nextRepath_ = now;
        }
        lastPosition_ = position;
        stuckCheckAt_ = now + 1.0;
    }
    const Vector3 way = flat(path_[corner_] - position);
    const float length = glm::length(way);
    if (length < 1e-3f) return;
    const Vector3 direction = way / length;
    const Vector3 forward = glm::normalize(flat(camera.forward()) + Vector3(0, 0, 1e-6f));
    const Vector3 right = glm::normalize(flat(camera.right()) + Vector3(1e-6f, 0, 0));
    float h = glm::dot(direction, right), v = glm::dot(direction, forward);
    if (now < sidestepUntil_) h = sidestep_, v = 0.3f;
    into.setAxis(horizontal_, h);
    into.setAxis(vertical_, v);
}

void AutoplayBot::look(const Transform& camera, const Vector3& toward, float delta,
                       RawInput& into) {
    const Vector3 forward = camera.forward();
    const float yaw = yawOf(forward), pitch = pitchOf(forward);
    // Learn how far a unit of motion turned the view last frame; slow motion changes it.
    if (looked_) {
        if (std::abs(lastMotionX_) > 1e-3f) {
            const float gain = angleBetween(lastYaw_, yaw) / lastMotionX_;
            if (gain > 1e-4f && gain < 100) yawGain_ = 0.5f * yawGain_ + 0.5f * gain;
        }
        if (std::abs(lastMotionY_) > 1e-3f) {
            const float gain = (pitch - lastPitch_) / lastMotionY_;
            if (gain > 1e-4f && gain < 100) pitchGain_ = 0.5f * pitchGain_ + 0.5f * gain;
        }
    }
    const float most = settings_.turnSpeed * delta;
    const float turnYaw = std::clamp(angleBetween(yaw, yawOf(toward)), -most, most);
    const float turnPitch = toward.y == 0 && glm::length(flat(toward)) > 0
                                ? std::clamp(-pitch, -most, most)
                                : std::clamp(pitchOf(toward) - pitch, -most, most);
    lastMotionX_ = turnYaw / yawGain_;
    lastMotionY_ = turnPitch / pitchGain_;
    lastYaw_ = yaw;
    lastPitch_ = pitch;
    looked_ = true;
    into.addMotion(lookX_, lastMotionX_);
    into.addMotion(lookY_, lastMotionY_);
}

void AutoplayBot::fight(const Transform& camera, bool holdLastKill, double now, RawInput& into) {
    const bool inSight = aimable() && !holdLastKill && targetSeenSince_ >= 0 &&
                         now - targetSeenSince_ >= settings_.reactionTime;
    bool fire = false;
    if (inSight) {
        const Vector3 target = aimPoint();
        const float off = degreesOff(target - camera.position(), camera.forward());
        GameObject* under = off <= settings_.aimTolerance ? underCrosshair(camera) : nullptr;
        // Never into a civilian or a wall: only while the crosshair's ray meets a target.
        fire = under && botsight::isTarget(*under) && botsight::standing(*under);
        // A grenade for a vehicle in reach, where its blast harms neither the bot nor a civilian.
        if (target_.vehicle && target_.distance <= settings_.grenadeRange &&
            target_.distance > settings_.grenadeSafeRange && now >= nextGrenade_ &&
            off <= settings_.aimTolerance && !civilianNear(target, settings_.grenadeSafeRange)) {
            nextGrenade_ = now + settings_.grenadeGap;
            into.holdButton(grenade_);
        }
    }
    if (fire) {
        if (fireHeldSince_ < 0) fireHeldSince_ = now;
        // Let go now and then, so a gun that fires once a press fires again.
        if (now - fireHeldSince_ < 0.4) into.holdButton(fire_);
        if (now - fireHeldSince_ >= 0.45) fireHeldSince_ = now;
    } else {
        fireHeldSince_ = -1;
        if (now - lastTargetSeen_ >= settings_.reloadAfterQuiet && now - reloadedAt_ >= 3) {
            reloadedAt_ = now;
            into.holdButton(reload_);
        }
    }
}
