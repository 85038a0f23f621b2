// The brain's senses: the player, the view cone and line of sight, hearing, and the choice of a
// target among the player and the live NPCs of other factions.

#include <algorithm>
#include <cmath>

#include "kits/npc/npc_brain.h"
#include "kits/npc/npc_player_fire.h"
#include "kits/npc/npc_registry.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

using namespace kestrel;

namespace {

// Body parts (layer 13) never block sight: a soldier sees past its own arm and a comrade's.
constexpr uint32_t kSightBlockers = kDefaultRaycastLayers & ~(1u << 13);

Vector3 flat(Vector3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

void NpcBrain::refreshPlayer() {
    if (GameObject* player = playerObj.get(); player && player->activeInHierarchy()) return;
    playerObj = engine().findWithTag("Player");
}

bool NpcBrain::isPlayer(const Transform* node) const {
    GameObject* player = playerObj.get();
    return node && player && node == &player->transform();
}

void NpcBrain::updatePlayerIsBehind() {
    playerIsBehind = false;
    GameObject* player = playerObj.get();
    if (!player) return;
    Vector3 toPlayer = flat(player->transform().position() - transform().position());
    float distance = glm::length(toPlayer);
    if (distance > backstabRange || distance < 1e-4f) return;
    playerIsBehind = glm::dot(toPlayer / distance, flat(transform().forward())) < 0;
}

bool NpcBrain::canSee(Vector3 point, const Transform* owner) const {
    Vector3 eye = eyePosition();
    Vector3 toPoint = point - eye;
    float distance = glm::length(toPoint);
    if (distance > sightRange) return false;
    if (distance < 1e-4f) return true;
    Vector3 ahead = flat(transform().forward());
    Vector3 way = flat(toPoint);
    if (glm::length(way) > 1e-4f && glm::length(ahead) > 1e-4f) {
        float cosine = glm::dot(glm::normalize(way), glm::normalize(ahead));
        if (cosine < std::cos(sightAngle * 0.5f * math::kDegToRad)) return false;
    }
    RaycastHit hit;
    auto& physics = engine().subsystem<PhysicsWorld>();
    if (!physics.raycast(eye, toPoint / distance, hit, distance, kSightBlockers,
                         QueryTriggers::Ignore))
        return true;
    // What stops the ray is the target itself (the player's capsule), or lies beyond it.
    if (owner && hit.collider && hit.collider->gameObject().transform().isChildOf(*owner))
        return true;
    return hit.distance >= distance - 0.05f;
}

bool NpcBrain::hearsPlayer() const {
    GameObject* player = playerObj.get();
    if (!player) return false;
    const auto* fire = player->getComponent<NpcPlayerFire>();
    if (!fire || !fire->playerIsFiring()) return false;
    return glm::distance(player->transform().position(), transform().position()) <= hearingRange;
}

bool NpcBrain::targetStillValid() const {
    Transform* current = target.get();
    if (!current || !current->gameObject().activeInHierarchy()) return false;
    if (isPlayer(current)) return true;
    NpcBrain* other = targetBrain.get();
    // An NPC target that died (its brain switched off) or left the live set is done with.
    return other && other->isActiveAndEnabled() && registry_ && registry_->isRegistered(*other);
}

Vector3 NpcBrain::aimPoint() const {
    Transform* current = target.get();
    if (!current) return transform().position();
    // The chest: three quarters of the way up to the eyes.
    return current->position() + Vector3(0, targetEyeHeight * 0.75f, 0);
}

void NpcBrain::chooseTarget() {
    float now = engine().time().time();
    if (!combatant) {
        target = nullptr;
        targetVisible_ = false;
        return;
    }
    if (!targetStillValid()) {
        target = nullptr;
        targetBrain = nullptr;
        huntPlayer = false;
    }
    if (target) {
        targetVisible_ = canSee(aimPoint(), target.get());
        // A heard player is followed, not shot at: the brain only fires at what it sees.
        if (targetVisible_ || (isPlayer(target.get()) && hearsPlayer())) {
            lastSeen_ = now;
            lastSeenAt_ = target->position();
        } else if (now - lastSeen_ > loseTargetTime) {
            target = nullptr;
            targetBrain = nullptr;
            huntPlayer = false;
        }
    }
    if (!target) {
        // The nearest enemy in sight; the player also when heard firing nearby.
        struct Candidate {
            Transform* node;
            NpcBrain* brain;
            float eyes;
            float distance;
        };
        std::vector<Candidate> candidates;
        Vector3 here = transform().position();
        if (GameObject* player = playerObj.get())
            candidates.push_back({&player->transform(), nullptr, playerEyeHeight,
                                  glm::distance(player->transform().position(), here)});
        if (registry_)
            for (const Ref<NpcBrain>& entry : registry_->liveNpcs()) {
                NpcBrain* other = entry.get();
                if (!other || other == this || !other->combatant ||
                    other->factionNum == factionNum || !other->isActiveAndEnabled())
                    continue;
                float distance = glm::distance(other->transform().position(), here);
                if (distance <= sightRange)
                    candidates.push_back({&other->transform(), other, other->eyeHeight, distance});
            }
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        for (const Candidate& each : candidates) {
            Vector3 chest = each.node->position() + Vector3(0, each.eyes * 0.75f, 0);
            bool seen = canSee(chest, each.node);
            if (!seen && !(each.brain == nullptr && hearsPlayer())) continue;
            target = each.node;
            targetBrain = each.brain;
            targetEyeHeight = each.eyes;
            targetVisible_ = seen;
            lastSeen_ = now;
            lastSeenAt_ = each.node->position();
            break;
        }
    }
    if (!target) targetVisible_ = false;
    huntPlayer = isPlayer(target.get());
    // A new target (chosen here or given by a hit) gives the soldier a moment to react.
    Handle current = target ? target.get()->handle() : Handle{};
    if (!(current == lastTarget_)) {
        lastTarget_ = current;
        if (target) {
            reactionEnds_ = now + reactionTime;
            if (!targetVisible_) {
                lastSeenAt_ = target->position();
                lastSeen_ = now;
            }
        }
    }
}
