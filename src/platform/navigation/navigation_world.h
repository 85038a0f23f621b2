#pragma once
// The navigation world: the scene's navigation mesh and the crowd that walks every agent on it.
// The mesh is built when a scene finishes loading, from the walkable sources shown then (static
// colliders marked walkable) with the scene's NavMeshSettings, and kept per scene file and
// geometry, so loading the same scene again reuses it. Agents move after the frame hooks, by the
// scaled frame delta: nothing walks at time scale 0.
//
// Detour stays behind this header.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/indexed_list.h"
#include "platform/core/math_types.h"
#include "platform/core/subsystem.h"
#include "platform/core/subsystem_table.h"
#include "platform/navigation/nav_mesh_settings.h"

struct dtCrowdAgentParams;

namespace kestrel {

class StateHash;

class Engine;
class NavMeshAgent;
class NavMeshSource;

class NavigationWorld final : public Subsystem {
public:
    static constexpr int kMaxAgents = 256;

    explicit NavigationWorld(Engine& engine);
    ~NavigationWorld() override;
    static std::unique_ptr<NavigationWorld> create(Engine& engine);

    std::string_view name() const override { return "navigation"; }
    int order() const override { return subsystem_order::kNavigation; }
    void afterFrameHooks(float deltaTime) override;
    // Folds where every agent stands into `hash`: the navigation's part of a recorded run's
    // digest.
    void digestAgents(StateHash& hash) const;
    void sceneLoaded(Scene& scene) override;

    void addSource(NavMeshSource& source);
    void removeSource(NavMeshSource& source);

    // Builds the mesh from the sources shown now (the scene load does this); false, with one
    // log line, when there is no walkable ground.
    bool rebuild(const NavMeshBuildSettings& settings, const std::string& cacheKey = {});
    bool hasMesh() const;
    int polygonCount() const { return polygons_; }
    // How many meshes were built (not taken from the cache) so far.
    int buildCount() const { return builds_; }
    // Changes whenever the mesh is replaced (or dropped), so answers about an older one can be
    // told stale.
    int meshGeneration() const { return generation_; }

    // The nearest point of the mesh within `reach` of `point`; false when none is that near.
    bool nearestPoint(Vector3 point, Vector3& onMesh, Vector3 reach = {4, 8, 4}) const;
    // The corners of the shortest walk over the mesh from `from` to `to` (each first moved to the
    // mesh within `reach`), start and end included; when the goal can't be reached, the walk
    // ends at the nearest point it can. False, with `corners` empty, when either end is off the
    // mesh. For planners that walk an agent of their own (the autoplay bot); costs a search.
    bool findPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners,
                  Vector3 reach = {4, 8, 4}) const;

    // The agents' side (NavMeshAgent)
    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);
    void requestMove(NavMeshAgent& agent);
    void stopMove(NavMeshAgent& agent);
    bool warp(NavMeshAgent& agent, Vector3 position);
    float remainingDistance(const NavMeshAgent& agent) const;
    bool pathPending(const NavMeshAgent& agent) const;

private:
    struct Detour;  // the mesh, its query and the crowd
    void placeInCrowd(NavMeshAgent& agent);
    // The agent's crowd parameters as it walks now.
    static void crowdParamsOf(const NavMeshAgent& agent, float lookRange, dtCrowdAgentParams& p);
    void writeBack(NavMeshAgent& agent, float deltaTime);
    // Between the crowd's steps: on along the agent's velocity.
    void glide(NavMeshAgent& agent, float deltaTime);
    // How far each agent may look around it for others this frame.
    void fitLookRanges();
    // True when the agents standing or pressing around its goal keep it from getting nearer.
    bool heldByCrowd(NavMeshAgent& agent, float remaining, float deltaTime);
    void comeToRest(NavMeshAgent& agent);

    Engine& engine_;
    std::unique_ptr<Detour> detour_;
    int generation_ = 0;
    // Joined and left in constant time, so a big scene tears down in linear time.
    IndexedList<NavMeshSource> sources_;
    IndexedList<NavMeshAgent> agents_;
    // The grid cells each agent is filed in, for fitLookRanges.
    std::vector<std::array<int, 4>> bodies_;
    std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> cache_;
    // The crowd steps once every this many frames, over the time they took.
    static constexpr int kFramesPerCrowdStep = 2;
    float crowdTime_ = 0;
    int framesSinceCrowdStep_ = kFramesPerCrowdStep - 1;  // the first frame steps
    int polygons_ = 0;
    int builds_ = 0;
};

}  // namespace kestrel
