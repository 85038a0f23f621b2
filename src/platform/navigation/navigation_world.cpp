#include "platform/navigation/navigation_world.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/escape.h"
#include "platform/core/math.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_source.h"

namespace kestrel {

namespace {
const float* raw(const Vector3& v) {
    return &v.x;
}
Vector3 vec(const float* p) {
    return {p[0], p[1], p[2]};
}
// An agent this close to its destination has arrived, whatever its stopping distance; so has one
// that would pass it within the next frame (the crowd brakes too late for a fast agent).
constexpr float kArrived = 0.05f;
}  // namespace

struct NavigationWorld::Detour {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    ~Detour() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

NavigationWorld::NavigationWorld(Engine& engine) : engine_(engine) {}
NavigationWorld::~NavigationWorld() = default;

std::unique_ptr<NavigationWorld> NavigationWorld::create(Engine& engine) {
    return std::make_unique<NavigationWorld>(engine);
}

void NavigationWorld::addSource(NavMeshSource& source) {
    sources_.add(source);
}

void NavigationWorld::removeSource(NavMeshSource& source) {
    sources_.remove(source);
}

bool NavigationWorld::hasMesh() const {
    return detour_ && detour_->crowd;
}

void NavigationWorld::sceneLoaded(Scene& scene) {
    NavMeshBuildSettings settings;
    if (auto* own = engine_.findObjectOfType<NavMeshSettings>()) settings = own->settings();
    if (!rebuild(settings, scene.path().empty() ? scene.name() : scene.path()) && !agents_.empty())
        engine_.log().info("navigation: scene \"" + scene.name() +
                           "\" has no walkable ground; its agents stay where they are");
}

bool NavigationWorld::rebuild(const NavMeshBuildSettings& settings, const std::string& cacheKey) {
    NavGeometry geometry;
    bool anyGround = false;
    for (NavMeshSource* source : sources_) {
        source->appendTriangles(geometry.vertices, geometry.indices);
        const bool ground = source->walkable();
        anyGround = anyGround || ground;
        geometry.walkable.resize(geometry.indices.size() / 3, ground ? 1 : 0);
    }
    for (NavMeshAgent* agent : agents_)
        agent->crowdIndex_ = -1;
    detour_.reset();
    polygons_ = 0;
    if (!anyGround) return false;

    std::string key = cacheKey + "#" + std::to_string(navGeometryHash(geometry, settings));
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    if (auto cached = cache_.find(key); cached != cache_.end()) {
        bytes = cached->second;
    } else {
        NavMeshData data;
        std::string error;
        if (!buildNavMeshData(geometry, settings, data, error)) {
            engine_.log().warning(printable("navigation: " + cacheKey + ": " + error));
            return false;
        }
        ++builds_;
        bytes = std::make_shared<const std::vector<unsigned char>>(std::move(data.bytes));
        cache_[key] = bytes;
    }

    auto made = std::make_unique<Detour>();
    // Detour owns the tile it is given: hand it a copy, keep the cached bytes.
    auto* tile = static_cast<unsigned char*>(dtAlloc(int(bytes->size()), DT_ALLOC_PERM));
    std::memcpy(tile, bytes->data(), bytes->size());
    made->mesh = dtAllocNavMesh();
    if (!made->mesh ||
        dtStatusFailed(made->mesh->init(tile, int(bytes->size()), DT_TILE_FREE_DATA))) {
        if (!made->mesh) dtFree(tile);
        engine_.log().error("navigation: the navigation mesh could not be loaded");
        return false;
    }
    made->query = dtAllocNavMeshQuery();
    made->crowd = dtAllocCrowd();
    if (!made->query || dtStatusFailed(made->query->init(made->mesh, 2048)) || !made->crowd ||
        !made->crowd->init(kMaxAgents, std::max(settings.agentRadius, 1.0f) * 2, made->mesh)) {
        engine_.log().error("navigation: out of memory for the crowd");
        return false;
    }
    setSteering(*made->crowd);
    const dtMeshTile* first = static_cast<const dtNavMesh*>(made->mesh)->getTile(0);
    polygons_ = first && first->header ? first->header->polyCount : 0;
    detour_ = std::move(made);
    for (NavMeshAgent* agent : agents_)
        placeInCrowd(*agent);
    return true;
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

bool NavigationWorld::nearestPoint(Vector3 point, Vector3& onMesh, Vector3 reach) const {
    if (!hasMesh()) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(detour_->query->findNearestPoly(raw(point), raw(reach), &detour_->filter,
                                                       &ref, nearest)) ||
        ref == 0)
        return false;
    // Detour answers with any polygon whose bounds meet the box, so its nearest point can lie
    // outside the box: hold it to the reach asked for.
    Vector3 found = vec(nearest);
    Vector3 off = glm::abs(found - point);
    if (off.x > reach.x || off.y > reach.y || off.z > reach.z) return false;
    onMesh = found;
    return true;
}

namespace {
dtCrowdAgentParams paramsOf(NavMeshAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = std::max(agent.radius, 0.01f);
    p.height = std::max(agent.height, 0.01f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    p.maxSpeed = std::max(agent.speed, 0.0f);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.userData = &agent;
    return p;
}
bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed;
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
    dtCrowdAgentParams params = paramsOf(agent);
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

void NavigationWorld::afterFrameHooks(float deltaTime) {
    if (!hasMesh()) return;
    dtCrowd& crowd = *detour_->crowd;
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        dtCrowdAgentParams wanted = paramsOf(*agent);
        if (!sameParams(crowd.getAgent(agent->crowdIndex_)->params, wanted))
            crowd.updateAgentParameters(agent->crowdIndex_, &wanted);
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
    crowd.update(deltaTime, nullptr);
    for (NavMeshAgent* agent : agents_)
        if (agent->crowdIndex_ >= 0) writeBack(*agent, deltaTime);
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
    if (agent.hasPath_ && !pathPending(agent) && ca->targetState == DT_CROWDAGENT_TARGET_VALID &&
        remainingDistance(agent) <= std::max({agent.stoppingDistance, kArrived,
                                              glm::length(agent.velocity_) * deltaTime})) {
        // Arrived: stop dead where it stands rather than coast past the goal.
        agent.hasPath_ = false;
        detour_->crowd->resetMoveTarget(agent.crowdIndex_);
        dtCrowdAgent* halted = detour_->crowd->getEditableAgent(agent.crowdIndex_);
        for (float* v : {halted->vel, halted->dvel, halted->nvel})
            v[0] = v[1] = v[2] = 0;
        agent.velocity_ = {0, 0, 0};
    }
}

}  // namespace kestrel
