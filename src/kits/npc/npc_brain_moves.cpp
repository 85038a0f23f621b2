// The brain's moves: patrol, chase, keep its range, take cover after a hit, turn to face the
// target and fire.

#include <cmath>

#include "kits/npc/npc_attack.h"
#include "kits/npc/npc_brain.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

using namespace kestrel;

namespace {

constexpr uint32_t kCoverLayers = kDefaultRaycastLayers & ~(1u << 13);
// Cover must hide a crouching soldier at least, and not be the ground or a whole building.
constexpr float kLowestCover = 0.9f;
constexpr float kWidestCover = 8;
// Degrees off its target within which it fires.
constexpr float kFiringCone = 12;

}  // namespace

bool NpcBrain::goTo(Vector3 destination, float stoppingDistance) {
    NavMeshAgent* legs = agent.get();
    if (!legs || !navigable()) return false;
    legs->stoppingDistance = stoppingDistance;
    if (legs->isStopped()) legs->resume();
    // Small changes of a far goal are not worth a new path search.
    if (legs->hasPath() && glm::distance(legs->destination(), destination) < 0.75f) return true;
    return legs->setDestination(destination);
}

void NpcBrain::decideMove() {
    NavMeshAgent* legs = agent.get();
    if (!navigable()) {
        if (isActiveAndEnabled())
            saidNoMesh_.info(engine().log(), [&] {
                return "NpcBrain on \"" + gameObject().name() +
                       "\": no navigation mesh under it; it stands and fights from where it is";
            });
        mode_ = target ? Mode::Engage : Mode::Patrol;
        return;
    }
    // Facing the target is the brain's own business while it fights.
    legs->updateRotation = !target;
    if (!target) {
        if (mode_ == Mode::Engage || mode_ == Mode::Cover) {
            mode_ = Mode::Search;
            goTo(lastSeenAt_, 1);
        }
        if (mode_ == Mode::Search && legs->hasPath()) return;
        mode_ = Mode::Patrol;
        patrol();
        return;
    }
    float now = engine().time().time();
    Vector3 threat = target->position();
    bool recentlyHit = now - lastAttackedTime < coverTime;
    // One search for cover per spell under fire, not one per hit: a soldier that keeps being hit
    // stays behind the box it found.
    if (recentlyHit && mode_ != Mode::Cover && now >= nextCoverSearch_) {
        nextCoverSearch_ = now + coverTime;
        Vector3 cover;
        if (findCover(threat, cover) && goTo(cover, 0.3f)) {
            mode_ = Mode::Cover;
            return;
        }
    }
    if (mode_ == Mode::Cover && recentlyHit) return;
    mode_ = Mode::Engage;
    float distance = glm::distance(flatOf(threat), flatOf(transform().position()));
    if (!targetVisible_)
        goTo(lastSeenAt_, 1);
    else if (distance > preferredRange * 1.25f)
        goTo(threat, preferredRange);
    else if (distance < preferredRange * 0.4f && distance > 1e-3f)
        // Too close: back off along the line from the target, to half the range it likes.
        goTo(threat + flatOf(transform().position() - threat) / distance * (preferredRange * 0.5f),
             0.3f);
    else if (legs->hasPath())
        legs->stop();
}

Vector3 NpcBrain::flatOf(Vector3 v) {
    return {v.x, 0, v.z};
}

void NpcBrain::patrol() {
    NavMeshAgent* legs = agent.get();
    if (patrolPoints.empty() || !legs) return;
    float now = engine().time().time();
    if (legs->hasPath() && !legs->isStopped()) return;
    if (now < patrolResume_) return;
    patrolIndex_ %= patrolPoints.size();
    Transform* point = patrolPoints[patrolIndex_].get();
    patrolIndex_ = (patrolIndex_ + 1) % patrolPoints.size();
    patrolResume_ = now + patrolWait;
    if (point) goTo(point->position(), 0.3f);
}

bool NpcBrain::findCover(Vector3 threat, Vector3& coverPoint) const {
    auto& physics = engine().subsystem<PhysicsWorld>();
    Vector3 here = transform().position();
    float best = INFINITY;
    for (Collider* collider :
         physics.overlapSphere(here, coverSearchRadius, kCoverLayers, QueryTriggers::Ignore)) {
        auto* box = dynamic_cast<BoxCollider*>(collider);
        if (!box || box->attachedRigidbody()) continue;
        Transform& node = box->transform();
        Vector3 centre = node.transformPoint(box->center);
        Vector3 half = box->size * node.lossyScale() * 0.5f;
        bool tallEnough = centre.y + half.y >= here.y + kLowestCover;
        bool standsHere = centre.y - half.y <= here.y + 0.5f;
        if (!tallEnough || !standsHere || std::max(half.x, half.z) > kWidestCover) continue;
        Vector3 away = flatOf(centre - threat);
        if (glm::length(away) < 1e-3f) continue;
        Vector3 spot = centre + glm::normalize(away) * (std::max(half.x, half.z) + 0.9f);
        spot.y = here.y;
        float distance = glm::distance(spot, here);
        if (distance < best) {
            best = distance;
            coverPoint = spot;
        }
    }
    return best < INFINITY;
}

void NpcBrain::faceTarget(float deltaTime) {
    Vector3 way = flatOf(target->position() - transform().position());
    if (glm::length(way) < 1e-3f) return;
    Quaternion wanted = math::lookRotation(way);
    transform().setRotation(
        math::rotateTowards(transform().rotation(), wanted, turnSpeed * deltaTime));
}

void NpcBrain::shootIfReady() {
    NpcAttack* gun = attack.get();
    if (!gun || !targetVisible_ || engine().time().time() < reactionEnds_) return;
    Vector3 way = flatOf(target->position() - transform().position());
    if (glm::length(way) > 1e-3f && math::angle(way, flatOf(transform().forward())) > kFiringCone)
        return;
    gun->fireAt(aimPoint(), colliders);
}
