// The navigation world's crowd side: agents joining and leaving the crowd, their move requests,
// and each frame's walk, written back to their objects, with the rules for when an agent has
// arrived.

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/state_hash.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/navigation_detour.h"

namespace kestrel {

namespace {

// An agent this close to its destination has arrived, whatever its stopping distance; so has one
// that would pass it within the next frame (the crowd brakes too late for a fast agent).
constexpr float kArrived = 0.05f;
// Two agents this much farther apart than their radii touch: the crowd's avoidance leaves a thin
// gap between bodies standing side by side. Within the second they are near: avoidance and
// separation keep one walking up to a standing body about that far from it.
constexpr float kTouching = 1.1f;
constexpr float kNear = 1.5f;
// An agent this many bodies from the crowd standing at its goal walks on to it without
// avoidance: avoidance shies from standing bodies ever more the nearer it gets, so it would creep
// up to the crowd for ever.
constexpr float kCrowdAhead = 3;
// Its top speed there, in its radii per second.
constexpr float kCrowdPace = 2;
// An agent pressing on the agents around its goal for this long without getting this much nearer
// has got as near as it can; so has one that has touched those standing there for the second
// time, whatever it got.
constexpr float kStallSeconds = 0.5f;
constexpr float kProgress = 0.02f;
constexpr float kSlideSeconds = 0.5f;

// How far an agent looks for others to steer around and keep apart from, in its radii: as far as
// the first of these that the crowd's neighbour search can take in (see fitLookRanges).
constexpr float kLookRanges[] = {12, 6, 3, 2};
// Detour's neighbour search takes no more than this many agents around each one, the agent
// itself among them, and takes them cell by cell from its grid, not nearest first.
constexpr int kNeighbourScan = 32;

float flatDistance(const float* a, Vector3 b) {
    return std::hypot(a[0] - b.x, a[2] - b.z);
}

}  // namespace

float crowdGridRadius(float meshAgentRadius) {
    // Detour makes its grid cells three of these wide.
    return std::max(meshAgentRadius, 0.1f);
}

void crowdAgentParams(float radius, float height, float acceleration, float speed,
                      dtCrowdAgentParams& p) {
    p = dtCrowdAgentParams{};
    p.radius = std::max(radius, 0.01f);
    p.height = std::max(height, 0.01f);
    p.maxAcceleration = std::max(acceleration, 0.0f);
    p.maxSpeed = std::max(speed, 0.0f);
    p.collisionQueryRange = p.radius * kLookRanges[0];
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
}

void setSteering(dtCrowd& crowd) {
    // Detour's own default samples a depth of 5 adaptive rings around every agent, every update:
    // the costliest part of a squad's frame. Two rings steer a soldier around another as well to
    // the eye, for well under half the cost.
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(0, &params);
}

void NavigationWorld::crowdParamsOf(const NavMeshAgent& agent, float lookRange,
                                    dtCrowdAgentParams& p) {
    crowdAgentParams(agent.radius, agent.height, agent.acceleration, agent.speed, p);
    if (lookRange > 0) p.collisionQueryRange = lookRange;
    // Detour's avoidance keeps an agent's radius off the edges of the mesh, but the mesh is
    // already shrunk by that radius from every wall: a goal on its edge, where every goal off the
    // mesh lands, would stay out of reach. The last straight stretch is walked without it, and so
    // is standing still; bodies are still kept apart by the crowd's collisions.
    const bool avoiding = !agent.resting_ && !agent.lastStretch_ && !agent.crowdAhead_;
    if (!avoiding) p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    // Up to the crowd standing at its goal it walks, and slides past them into a gap rather than
    // shoving them aside; keeping its distance from them would hold it off for ever.
    if (agent.crowdAhead_) {
        p.maxSpeed = std::min(p.maxSpeed, kCrowdPace * p.radius);
        p.updateFlags &= ~DT_CROWD_SEPARATION;
    }
    p.userData = const_cast<NavMeshAgent*>(&agent);
}

namespace {
bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.updateFlags == b.updateFlags &&
           a.collisionQueryRange == b.collisionQueryRange;
}
}  // namespace

void NavigationWorld::placeInCrowd(NavMeshAgent& agent) {
    agent.crowdIndex_ = -1;
    if (!hasMesh()) return;
    Vector3 start;
    if (!nearestPoint(agent.transform().position(), start, {2, 4, 2})) {
        engine_.log().warning("navigation: the agent on \"" + agent.gameObject().name() +
                              "\" is not on the navigation mesh; it stays where it is");
        return;
    }
    dtCrowdAgentParams params;
    crowdParamsOf(agent, 0, params);
    agent.crowdIndex_ = detour_->crowd->addAgent(raw(start), &params);
    if (agent.crowdIndex_ < 0) {
        engine_.log().warning("navigation: more than 256 agents; the one on \"" +
                              agent.gameObject().name() + "\" stays where it is");
        return;
    }
    agent.transform().setPosition(start);
    if (agent.hasPath_) agent.requestDue_ = true;
}

void NavigationWorld::add(NavMeshAgent& agent) {
    agents_.add(agent);
    placeInCrowd(agent);
}

void NavigationWorld::remove(NavMeshAgent& agent) {
    if (hasMesh() && agent.crowdIndex_ >= 0) detour_->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agents_.remove(agent);
}

void NavigationWorld::requestMove(NavMeshAgent& agent) {
    agent.requestDue_ = true;
    agent.resting_ = false;
    agent.lastStretch_ = false;
    agent.crowdAhead_ = false;
    agent.nearestYet_ = INFINITY;
    agent.stalledFor_ = 0;
    agent.touchingFor_ = 0;
}

void NavigationWorld::stopMove(NavMeshAgent& agent) {
    if (!hasMesh() || agent.crowdIndex_ < 0) return;
    const float zero[3] = {0, 0, 0};
    detour_->crowd->requestMoveVelocity(agent.crowdIndex_, zero);
}

bool NavigationWorld::warp(NavMeshAgent& agent, Vector3 position) {
    Vector3 onMesh;
    if (!nearestPoint(position, onMesh, {2, 4, 2})) return false;
    if (agent.crowdIndex_ >= 0) detour_->crowd->removeAgent(agent.crowdIndex_);
    agent.resting_ = false;
    agent.transform().setPosition(onMesh);
    placeInCrowd(agent);
    return agent.crowdIndex_ >= 0;
}

bool NavigationWorld::pathPending(const NavMeshAgent& agent) const {
    if (agent.requestDue_) return true;
    if (!hasMesh() || agent.crowdIndex_ < 0) return false;
    unsigned char state = detour_->crowd->getAgent(agent.crowdIndex_)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavigationWorld::remainingDistance(const NavMeshAgent& agent) const {
    if (!agent.hasPath_) return 0;
    if (!hasMesh() || agent.crowdIndex_ < 0) return 0;
    const dtCrowdAgent* ca = detour_->crowd->getAgent(agent.crowdIndex_);
    Vector3 at = vec(ca->npos);
    if (ca->targetState != DT_CROWDAGENT_TARGET_VALID || ca->ncorners == 0)
        return glm::distance(at, agent.destination_);
    // The corridor's next corners, then straight on to the destination: exact when the corners
    // reach the end, a close lower bound otherwise.
    float total = 0;
    for (int i = 0; i < ca->ncorners; ++i) {
        Vector3 corner = vec(&ca->cornerVerts[i * 3]);
        total += glm::distance(at, corner);
        at = corner;
    }
    if (!(ca->cornerFlags[ca->ncorners - 1] & DT_STRAIGHTPATH_END))
        total += glm::distance(at, agent.destination_);
    return total;
}

void NavigationWorld::digestAgents(StateHash& hash) const {
    for (const NavMeshAgent* agent : agents_) {
        const Transform& transform = agent->transform();
        hash.addPlace(transform.position(), transform.rotation());
    }
}

void NavigationWorld::afterFrameHooks(float deltaTime) {
    if (!hasMesh()) return;
    dtCrowd& crowd = *detour_->crowd;
    // The crowd steps every other frame, over both frames' time: its steering, corridors and
    // neighbour searches are most of a crowd's cost, and walkers turn and brake far slower than
    // that. Between its steps each agent glides on at its velocity, so no one stutters.
    const bool crowdSteps = deltaTime > 0 && framesSinceCrowdStep_ + 1 >= kFramesPerCrowdStep;
    if (crowdSteps) fitLookRanges();
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        if (crowdSteps) {
            dtCrowdAgentParams wanted;
            crowdParamsOf(*agent, agent->lookRange_, wanted);
            if (!sameParams(crowd.getAgent(agent->crowdIndex_)->params, wanted))
                crowd.updateAgentParameters(agent->crowdIndex_, &wanted);
        }
        if (!agent->requestDue_ || agent->stopped_) continue;
        agent->requestDue_ = false;
        dtPolyRef ref = 0;
        float target[3];
        const float reach[3] = {4, 8, 4};
        if (dtStatusFailed(detour_->query->findNearestPoly(raw(agent->destination_), reach,
                                                           &detour_->filter, &ref, target)) ||
            ref == 0 || !crowd.requestMoveTarget(agent->crowdIndex_, ref, target))
            agent->hasPath_ = false;
    }
    // The crowd searches a few paths per update itself, so many requests at once are spread.
    if (deltaTime <= 0) return;
    crowdTime_ += deltaTime;
    if (!crowdSteps) {
        ++framesSinceCrowdStep_;
        for (NavMeshAgent* agent : agents_)
            if (agent->crowdIndex_ >= 0 && !agent->resting_) glide(*agent, deltaTime);
        return;
    }
    const float step = crowdTime_;
    crowdTime_ = 0;
    framesSinceCrowdStep_ = 0;
    crowd.update(step, nullptr);
    for (NavMeshAgent* agent : agents_)
        if (agent->crowdIndex_ >= 0) writeBack(*agent, step);
}

void NavigationWorld::glide(NavMeshAgent& agent, float deltaTime) {
    const Vector3 velocity = agent.velocity_;
    if (glm::dot(velocity, velocity) <= 0) return;
    Transform& node = agent.transform();
    node.setPosition(node.position() + velocity * deltaTime);
}

void NavigationWorld::fitLookRanges() {
    // An agent whose search would see more agents than Detour takes in could miss the very ones
    // it touches, and walk into them: a dense crowd then collapses onto a few points. So each
    // agent looks as far as it can while the grid cells its search covers hold few enough.
    dtCrowd& crowd = *detour_->crowd;
    const float perCell = 1 / crowd.getGrid()->getCellSize();
    // The first and last cell in x, then in z.
    using Cells = std::array<int, 4>;
    auto cells = [perCell](const float* at, float reach) {
        return Cells{
            int(std::floor((at[0] - reach) * perCell)), int(std::floor((at[0] + reach) * perCell)),
            int(std::floor((at[2] - reach) * perCell)), int(std::floor((at[2] + reach) * perCell))};
    };
    // Every agent is in the grid in each cell its body's square touches, as Detour files it.
    bodies_.clear();
    for (const NavMeshAgent* agent : agents_)
        if (agent->crowdIndex_ >= 0) {
            const dtCrowdAgent* ca = crowd.getAgent(agent->crowdIndex_);
            bodies_.push_back(cells(ca->npos, ca->params.radius));
        }
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ca = crowd.getAgent(agent->crowdIndex_);
        const float radius = std::max(agent->radius, 0.01f);
        constexpr int kRanges = int(std::size(kLookRanges));
        Cells search[kRanges];
        int seen[kRanges] = {};
        for (int k = 0; k < kRanges; ++k)
            search[k] = cells(ca->npos, radius * kLookRanges[k]);
        for (const Cells& body : bodies_) {
            // The ranges nest: one outside a range is outside every shorter one.
            for (int k = 0; k < kRanges; ++k) {
                const Cells& box = search[k];
                if (body[0] > box[1] || body[1] < box[0] || body[2] > box[3] || body[3] < box[2])
                    break;
                ++seen[k];
            }
        }
        agent->lookRange_ = radius * kLookRanges[kRanges - 1];
        for (int k = 0; k < kRanges; ++k)
            if (seen[k] <= kNeighbourScan) {
                agent->lookRange_ = radius * kLookRanges[k];
                break;
            }
    }
}

void NavigationWorld::writeBack(NavMeshAgent& agent, float deltaTime) {
    const dtCrowdAgent* ca = detour_->crowd->getAgent(agent.crowdIndex_);
    agent.velocity_ = vec(ca->vel);
    Transform& node = agent.transform();
    node.setPosition(vec(ca->npos));
    Vector3 heading{ca->vel[0], 0, ca->vel[2]};
    if (agent.updateRotation && glm::dot(heading, heading) > 1e-4f) {
        Quaternion facing = math::lookRotation(heading);
        node.setRotation(
            math::rotateTowards(node.rotation(), facing, agent.angularSpeed * deltaTime));
    }
    if (!agent.hasPath_ || agent.stopped_ || pathPending(agent) ||
        ca->targetState != DT_CROWDAGENT_TARGET_VALID)
        return;
    const float remaining = remainingDistance(agent);
    // Straight on to the goal: no corner left before it.
    const bool goalAhead = ca->ncorners == 0 || (ca->cornerFlags[0] & DT_STRAIGHTPATH_END);
    agent.lastStretch_ = goalAhead && remaining <= agent.stoppingDistance + 2 * ca->params.radius;
    agent.crowdAhead_ = false;
    if (remaining <= std::max({agent.stoppingDistance, kArrived,
                               glm::length(agent.velocity_) * deltaTime}) ||
        (goalAhead && heldByCrowd(agent, remaining, deltaTime)))
        comeToRest(agent);
}

bool NavigationWorld::heldByCrowd(NavMeshAgent& agent, float remaining, float deltaTime) {
    if (remaining < agent.nearestYet_ - kProgress) {
        agent.nearestYet_ = remaining;
        agent.stalledFor_ = 0;
    } else {
        agent.stalledFor_ += deltaTime;
    }
    dtCrowd& crowd = *detour_->crowd;
    const dtCrowdAgent* ca = crowd.getAgent(agent.crowdIndex_);
    const float mine = flatDistance(ca->npos, agent.destination_);
    const bool stalled = agent.stalledFor_ >= kStallSeconds;
    // On the last stretch only other bodies keep it off its goal (the mesh's edges it slides
    // along): the agents pressing on it there are as near as it will get.
    if (stalled && agent.lastStretch_) return true;
    bool touching = false;
    // Neighbours come nearest first.
    for (int i = 0; i < ca->nneis; ++i) {
        const dtCrowdAgent* other = crowd.getAgent(ca->neis[i].idx);
        auto* them = static_cast<const NavMeshAgent*>(other->params.userData);
        const float bodies = ca->params.radius + other->params.radius;
        const float apart = std::hypot(ca->npos[0] - other->npos[0], ca->npos[2] - other->npos[2]);
        if (apart > bodies * kCrowdAhead) break;
        // Only agents bound for the same goal, and between this one and it or beside it, hold
        // it back.
        if (!them || !(them->resting_ || them->hasPath_) ||
            glm::distance(them->destination_, agent.destination_) > bodies)
            continue;
        const float theirs = flatDistance(other->npos, agent.destination_);
        const bool ahead = theirs <= mine;
        if (theirs > mine + ca->params.radius) continue;
        if (them->resting_ && ahead) agent.crowdAhead_ = true;
        if (apart > bodies * kNear) continue;
        // Against one that already stands there, it stands too once it stops getting nearer:
        // the crowd fills outward from the goal, each one sliding past those standing into the
        // nearest gap it can.
        if (!them->resting_) continue;
        if (stalled) return true;
        if (ahead && apart <= bodies * kTouching) touching = true;
    }
    // Touching the crowd, it has a moment to slide into a gap nearer the goal; then it stands
    // rather than burrow on through those standing and shove them about.
    agent.touchingFor_ = touching ? agent.touchingFor_ + deltaTime : 0;
    return agent.touchingFor_ >= kSlideSeconds;
}

void NavigationWorld::comeToRest(NavMeshAgent& agent) {
    // Stop dead where it stands rather than coast past the goal.
    agent.hasPath_ = false;
    agent.resting_ = true;
    agent.lastStretch_ = false;
    agent.crowdAhead_ = false;
    agent.restedAt_ = agent.transform().position();
    detour_->crowd->resetMoveTarget(agent.crowdIndex_);
    dtCrowdAgent* halted = detour_->crowd->getEditableAgent(agent.crowdIndex_);
    for (float* v : {halted->vel, halted->dvel, halted->nvel})
        v[0] = v[1] = v[2] = 0;
    agent.velocity_ = {0, 0, 0};
}

}  // namespace kestrel
