#include "game/autoplay_bot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

using namespace kestrel;

namespace {

constexpr float kDegrees = 57.2957795f;
// The buttons a player presses to get on: the briefing's start, a tutorial step's OK, the skip
// past the celebration, the completion's next, and the continue offer's watch (never pause, home,
// restart or decline).
constexpr std::array kPanelButtons = {"start", "ok", "skip", "next", "watch", "continue"};
// Pressed when a button above was pressed this often and stayed (an offer nobody can pay for).
constexpr std::array kFallbackButtons = {"decline"};
constexpr int kPressesBeforeGivingUp = 3;
// Tags of what the bot fights: soldiers, and the vehicles the hit-location rules call planes.
constexpr std::array kTargetTags = {"Enemy", "Plane"};
// Where on a standing soldier the bot aims, above its feet: the chest or the head; a vehicle's
// body stands about a metre up.
constexpr float kChestHeight = 1.2f;
constexpr float kHeadHeight = 1.62f;
constexpr float kVehicleHeight = 1.0f;
// The grid the panel scan asks the UI's hit test on, in GUI pixels.
constexpr float kScanStep = 24;
constexpr int kPressFrames = 3;
// A corner of the path counts as reached this near (metres, on the ground plane).
constexpr float kCornerReached = 0.8f;
constexpr float kEye = 1.5f;

float yawOf(Vector3 direction) {
    return std::atan2(direction.x, direction.z) * kDegrees;
}
float pitchOf(Vector3 direction) {
    const float length = glm::length(direction);
    return length > 0 ? std::asin(std::clamp(direction.y / length, -1.0f, 1.0f)) * kDegrees : 0;
}
// The signed difference b - a between two angles, in -180..180.
float angleBetween(float a, float b) {
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return d;
}
Vector3 flat(Vector3 v) {
    return {v.x, 0, v.z};
}
// A button named by one of the words, in any case.
template <class Words>
bool namedBy(const std::string& name, const Words& words) {
    std::string lower(name);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return lower.find(word) != std::string::npos; });
}
bool isTarget(const GameObject& object) {
    return std::find(kTargetTags.begin(), kTargetTags.end(), object.tag()) != kTargetTags.end();
}
// A soldier that goes down falls as a ragdoll (its bones leave the animation and move by physics)
// or stops walking, and its body stays a while: a person sees it fall and shoots it no more.
bool standing(const GameObject& object) {
    const auto* agent = object.getComponent<NavMeshAgent>();
    if (agent && !agent->enabled()) return false;
    const auto* bone = object.getComponentInChildren<Rigidbody>();
    return !bone || bone->isKinematic;
}
// What a hit collider belongs to: its nearest holder tagged as a target or a civilian (a soldier's
// arm belongs to the soldier), else the object itself.
GameObject& ownerOf(Transform& node) {
    for (Transform* at = &node; at; at = at->parent())
        if (isTarget(at->gameObject()) || at->gameObject().tag() == std::string_view("People"))
            return at->gameObject();
    return node.gameObject();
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
      jump_("Jump") {}

void AutoplayBot::poll(const InputFrame& frame, RawInput& into) {
    const double now = frame.unscaledTime;
    const float delta = std::max(frame.unscaledDelta, 1e-4f);
    if (pressPanelButton(now, into)) return;

    GameObject* player = engine_.findWithTag("Player");
    Transform* camera = player ? player->transform().find("Look/Main Camera") : nullptr;
    if (!player || !camera) return;

    const Vector3 eye = camera->position();
    if (now >= nextRetarget_) {
        nextRetarget_ = now + settings_.retargetEvery;
        chooseTarget(eye, now);
    }
    walk(player->transform(), *camera, now, into);
    if (aimable())
        look(*camera, aimPoint() - eye, delta, into);
    else if (corner_ < path_.size())
        look(*camera, flat(path_[corner_] - eye), delta, into);
    fight(*camera, now, into);
}

bool AutoplayBot::pressPanelButton(double now, RawInput& into) {
    if (pressFrames_ > 0) {
        --pressFrames_;
        pointer_.pressed = pressFrames_ > 0;
        into.setPointer(pointer_);
        return true;
    }
    if (now < nextPanelScan_) return false;
    nextPanelScan_ = now + settings_.panelScanEvery;
    auto* ui = engine_.findSubsystem<UiSystem>();
    if (!ui) return false;
    const Vector2 screen = ui->screenSize();
    Button* chosen = nullptr;
    bool chosenPreferred = false;
    Vector2 at{0, 0};
    for (float y = kScanStep / 2; y < screen.y; y += kScanStep)
        for (float x = kScanStep / 2; x < screen.x; x += kScanStep) {
            auto* button = dynamic_cast<Button*>(ui->topmostAt({x, y}));
            if (!button || !button->interactable || button == chosen) continue;
            const std::string& name = button->gameObject().name();
            const bool preferred =
                namedBy(name, kPanelButtons) && pressCount(*button) < kPressesBeforeGivingUp;
            if (!preferred && !(namedBy(name, kFallbackButtons) && !chosen)) continue;
            if (chosen && (chosenPreferred || !preferred)) continue;
            chosen = button, chosenPreferred = preferred, at = {x, y};
        }
    if (!chosen) return false;
    ++pressCount(*chosen);
    // The pointer reports bottom-left pixels; the hit test took GUI pixels, y down.
    pointer_ = PointerState{true, at.x, screen.y - at.y, true};
    pressFrames_ = kPressFrames;
    into.setPointer(pointer_);
    return true;
}

int& AutoplayBot::pressCount(const Button& button) {
    for (auto& [pressed, count] : presses_)
        if (pressed.get() == &button) return count;
    presses_.emplace_back(Ref<Button>(const_cast<Button*>(&button)), 0);
    return presses_.back().second;
}

bool AutoplayBot::sees(const Vector3& eye, const Vector3& point, const GameObject& object) const {
    auto* physics = engine_.findSubsystem<PhysicsWorld>();
    if (!physics) return false;
    const Vector3 way = point - eye;
    const float distance = glm::length(way);
    if (distance < 1e-3f) return true;
    RaycastHit hit;
    if (!physics->raycast(eye, way / distance, hit, distance + 1)) return false;
    return hit.transform && &ownerOf(*hit.transform) == &object;
}

void AutoplayBot::chooseTarget(const Vector3& eye, double now) {
    Target best;
    float bestScore = 1e30f;
    for (const char* tag : kTargetTags)
        for (GameObject* object : engine_.findAllWithTag(tag)) {
            // A tagged part of a tagged holder is the holder's.
            Transform* parent = object->transform().parent();
            if ((parent && isTarget(ownerOf(*parent))) || !standing(*object)) continue;
            const bool vehicle = object->tag() == std::string_view("Plane");
            const Vector3 aim =
                object->transform().position() + Vector3(0, vehicle ? 1.0f : kChestHeight, 0);
            const float distance = glm::length(aim - eye);
            const bool visible = distance <= settings_.engageRange && sees(eye, aim, *object);
            // Seen ones first, then the nearest; a seeded jitter breaks near-ties.
            const float score = distance + (visible ? 0 : 1000) + random_.range(0.0f, 2.0f);
            if (score < bestScore) {
                bestScore = score;
                best = {object, aim.y - object->transform().position().y, distance, visible};
            }
        }
    // Near soldiers are now and then aimed at the head, as a person would try.
    if (GameObject* chosen = best.object.get();
        chosen && chosen->tag() != std::string_view("Plane") &&
        best.distance <= settings_.headShotRange && random_.value() < settings_.headShotChance)
        best.aimHeight = kHeadHeight;
    if (best.object != target_.object || !best.visible) targetSeenSince_ = best.visible ? now : -1;
    if (best.visible && targetSeenSince_ < 0) targetSeenSince_ = now;
    if (best.visible) lastTargetSeen_ = now;
    target_ = best;
}

GameObject* AutoplayBot::underCrosshair(const Transform& camera) const {
    auto* physics = engine_.findSubsystem<PhysicsWorld>();
    RaycastHit hit;
    if (!physics ||
        !physics->raycast(camera.position(), camera.forward(), hit, settings_.engageRange + 5))
        return nullptr;
    return hit.transform ? &ownerOf(*hit.transform) : nullptr;
}

bool AutoplayBot::aimable() const {
    GameObject* object = target_.object.get();
    return object && standing(*object) && target_.visible &&
           target_.distance <= settings_.engageRange;
}

Vector3 AutoplayBot::aimPoint() const {
    GameObject* object = target_.object.get();
    return object ? object->transform().position() + Vector3(0, target_.aimHeight, 0) : Vector3{};
}

void AutoplayBot::walk(const Transform& player, const Transform& camera, double now,
                       RawInput& into) {
    const Vector3 position = player.position();
    GameObject* target = target_.object.get();
    const bool fighting = target && target_.visible && target_.distance <= settings_.standOffRange;
    if (!target || fighting) {
        path_.clear();
        return;
    }
    const Vector3 goal = target->transform().position();
    if (now >= nextRepath_ || glm::length(goal - pathGoal_) > 8) {
        nextRepath_ = now + settings_.repathEvery;
        pathGoal_ = goal;
        corner_ = 0;
        if (auto* navigation = engine_.findSubsystem<NavigationWorld>())
            navigation->findPath(position, goal, path_);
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

void AutoplayBot::fight(const Transform& camera, double now, RawInput& into) {
    const bool inSight =
        aimable() && targetSeenSince_ >= 0 && now - targetSeenSince_ >= settings_.reactionTime;
    bool fire = false;
    if (inSight) {
        const Vector3 toward = aimPoint() - camera.position();
        const float off =
            std::acos(std::clamp(glm::dot(glm::normalize(toward), camera.forward()), -1.0f, 1.0f)) *
            kDegrees;
        GameObject* under = off <= settings_.aimTolerance * 4 ? underCrosshair(camera) : nullptr;
        // Never into a civilian or a wall: only while the crosshair's ray meets a target.
        fire = under && isTarget(*under) && standing(*under) && off <= settings_.aimTolerance * 4;
        if (target_.object->tag() == std::string_view("Plane") &&
            target_.distance <= settings_.grenadeRange && now >= nextGrenade_ &&
            off <= settings_.aimTolerance * 4) {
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
