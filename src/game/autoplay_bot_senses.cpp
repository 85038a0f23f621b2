// What the autoplay bot sees: the enemies worth shooting and where on them to aim, what the
// crosshair is on, the bomb points the HUD's markers lead to, health packs, cover and civilians.
// Everything here reads the world; nothing changes it.

#include <algorithm>
#include <array>
#include <string_view>

#include "game/autoplay_bot.h"
#include "game/autoplay_bot_sight.h"
#include "kits/markers/objective_marker.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "player/healthpickup.h"
#include "state/gamemanager.h"

using namespace kestrel;

namespace {

// Where on a standing soldier the bot aims, above its feet: the chest or the head.
constexpr float kChestHeight = 1.2f;
constexpr float kHeadHeight = 1.62f;
// Metres a vehicle counts farther than it is when the bot picks what to shoot.
constexpr float kVehicleLater = 20;
// A block is cover when it stands on the ground and hides a crouching body: this tall at least,
// and no bigger than a building, so that the spot behind it is near.
constexpr float kCoverHeight = 1.0f;
constexpr float kCoverLargest = 8;
// How far behind a block's side the bot crouches.
constexpr float kCoverGap = 0.9f;
// Eyes above the feet: the bot's while it crouches, an enemy soldier's.
constexpr float kCrouchedEye = 0.9f;
constexpr float kEnemyEye = 1.6f;

// The middle of a vehicle's hull as its own collider has it: a turret's origin is at its barrel,
// a tank's on the ground.
Vector3 hullOffset(const GameObject& object) {
    const auto* hull = object.getComponent<Collider>();
    if (!hull || !hull->inWorld()) return {0, 1, 0};
    return hull->bounds().center - object.transform().position();
}

}  // namespace

bool AutoplayBot::sees(const Vector3& eye, const Vector3& point, const GameObject& object) const {
    auto* physics = engine_.findSubsystem<PhysicsWorld>();
    if (!physics) return false;
    const Vector3 way = point - eye;
    const float distance = glm::length(way);
    if (distance < 1e-3f) return true;
    RaycastHit hit;
    if (!physics->raycast(eye, way / distance, hit, distance + 1)) return false;
    return hit.transform && &botsight::ownerOf(*hit.transform) == &object;
}

void AutoplayBot::chooseTarget(const Vector3& eye, double now) {
    Target best;
    float bestScore = 1e30f;
    for (const char* tag : botsight::kTargetTags)
        for (GameObject* object : engine_.findAllWithTag(tag)) {
            // A tagged part of a tagged holder is the holder's.
            Transform* parent = object->transform().parent();
            if ((parent && botsight::isTarget(botsight::ownerOf(*parent))) ||
                !botsight::standing(*object))
                continue;
            const bool vehicle = object->tag() == std::string_view("Plane");
            const Vector3 offset = vehicle ? hullOffset(*object) : Vector3(0, kChestHeight, 0);
            const Vector3 aim = object->transform().position() + offset;
            const float distance = glm::length(aim - eye);
            const bool visible = distance <= settings_.engageRange && sees(eye, aim, *object);
            // Seen ones first, then the nearest, soldiers before vehicles (a soldier falls to a
            // shot or two, a hull soaks a magazine); a seeded jitter breaks near-ties.
            const float score = distance + (visible ? 0 : 1000) + (vehicle ? kVehicleLater : 0) +
                                random_.range(0.0f, 2.0f);
            if (score < bestScore) {
                bestScore = score;
                best = {object, offset, distance, visible, vehicle};
            }
        }
    // Near soldiers are now and then aimed at the head, as a person would try.
    if (best.object.get() && !best.vehicle && best.distance <= settings_.headShotRange &&
        random_.value() < settings_.headShotChance)
        best.aimOffset = {0, kHeadHeight, 0};
    if (best.object != target_.object || !best.visible) targetSeenSince_ = best.visible ? now : -1;
    if (best.visible && targetSeenSince_ < 0) targetSeenSince_ = now;
    if (best.visible) {
        lastTargetSeen_ = now;
        threat_ = best.object->transform().position();
    }
    target_ = best;
}

GameObject* AutoplayBot::underCrosshair(const Transform& camera) const {
    auto* physics = engine_.findSubsystem<PhysicsWorld>();
    RaycastHit hit;
    if (!physics ||
        !physics->raycast(camera.position(), camera.forward(), hit, settings_.engageRange + 5))
        return nullptr;
    return hit.transform ? &botsight::ownerOf(*hit.transform) : nullptr;
}

bool AutoplayBot::nearestBombPoint(const Vector3& from, Vector3& point) const {
    float nearest = 1e30f;
    for (ObjectiveMarker* marker : engine_.findObjectsOfType<ObjectiveMarker>()) {
        Transform* at = marker->target.get();
        if (!marker->shown || !at || !at->gameObject().activeInHierarchy()) continue;
        const float distance = glm::length(botsight::flat(at->position() - from));
        if (distance < nearest) nearest = distance, point = at->position();
    }
    return nearest < 1e30f;
}

bool AutoplayBot::nearestHealthPack(const Vector3& from, Vector3& point) const {
    float nearest = settings_.healthSearchRange;
    bool found = false;
    for (HealthPickup* pack : engine_.findObjectsOfType<HealthPickup>()) {
        const Vector3 at = pack->transform().position();
        const float distance = glm::length(at - from);
        if (distance < nearest) nearest = distance, point = at, found = true;
    }
    return found;
}

bool AutoplayBot::coverSpot(const Vector3& from, const Vector3& threat, Vector3& spot) const {
    auto* physics = engine_.findSubsystem<PhysicsWorld>();
    auto* navigation = engine_.findSubsystem<NavigationWorld>();
    if (!physics || !navigation) return false;
    float best = 1e30f;
    std::vector<Vector3> route;
    for (Collider* block : physics->overlapSphere(from, settings_.coverSearchRange, kAllLayers,
                                                  QueryTriggers::Ignore)) {
        if (block->isTrigger || block->walkable || block->attachedRigidbody()) continue;
        const Bounds box = block->bounds();
        const Vector3 size = box.extents * 2.0f;
        if (size.y < kCoverHeight || box.min().y > 0.5f + from.y || size.x > kCoverLargest ||
            size.z > kCoverLargest)
            continue;
        // A block that is part of a body (the bot's own, an enemy's, a vehicle) is no cover.
        const GameObject& owner = botsight::ownerOf(block->transform());
        if (botsight::isTarget(owner) || owner.tag() == botsight::kCivilianTag ||
            block->transform().root().gameObject().tag() == std::string_view("Player"))
            continue;
        Vector3 away = botsight::flat(box.center - threat);
        if (glm::length(away) < 1e-3f) continue;
        away = glm::normalize(away);
        const float reach = std::max(box.extents.x, box.extents.z) + kCoverGap;
        const Vector3 place{box.center.x + away.x * reach, from.y, box.center.z + away.z * reach};
        // Cover hides a crouching body from where the enemy stands.
        const Vector3 crouched = place + Vector3(0, kCrouchedEye, 0);
        const Vector3 enemyEye = threat + Vector3(0, kEnemyEye, 0);
        RaycastHit hit;
        if (!physics->raycast(crouched, glm::normalize(enemyEye - crouched), hit,
                              glm::length(enemyEye - crouched)) ||
            hit.collider != block)
            continue;
        if (!navigation->findPath(from, place, route) || route.empty() ||
            glm::length(botsight::flat(route.back() - place)) > 1.0f)
            continue;
        const float distance = glm::length(botsight::flat(place - from));
        if (distance < best) best = distance, spot = route.back();
    }
    return best < 1e30f;
}

bool AutoplayBot::civilianNear(const Vector3& point, float range) const {
    for (GameObject* person : engine_.findAllWithTag("People"))
        if (glm::length(person->transform().position() - point) < range) return true;
    return false;
}

bool AutoplayBot::lastKillMustWait(bool bombPointsLeft) const {
    return bombPointsLeft && GameManager::EnemiesToBeKilled > 0 &&
           GameManager::EnemiesKill + 1 >= GameManager::EnemiesToBeKilled;
}
