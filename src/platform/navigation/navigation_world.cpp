/*
 * Gathers triangles from the registered sources, turns them into a Detour mesh with a query and a
 * crowd, and answers nearest-point and path questions on it. Loading a scene triggers a rebuild,
 * which drops the old mesh first, reuses cached mesh bytes when key, geometry and settings match,
 * and puts the agents into the new crowd last. The queries depend on the mesh that rebuild leaves
 * behind and return false while there is none.
 */
#include "platform/navigation/navigation_world.h"

#include <DetourAlloc.h>

#include <algorithm>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/escape.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/navigation/navigation_detour.h"

namespace kestrel {

NavigationWorld::NavigationWorld(Engine& engine) : engine_(engine) {}
// Defined here because destroying the unique_ptr needs the complete Detour, which the public
// header only declares.
NavigationWorld::~NavigationWorld() = default;

std::unique_ptr<NavigationWorld> NavigationWorld::create(Engine& engine) {
    return std::make_unique<NavigationWorld>(engine);
}

// Registering changes nothing in the current mesh; the source counts from the next rebuild. The
// source is held by reference, so it has to be removed before it dies.
void NavigationWorld::addSource(NavMeshSource& source) {
    sources_.add(source);
}

void NavigationWorld::removeSource(NavMeshSource& source) {
    sources_.remove(source);
}

bool NavigationWorld::hasMesh() const {
    // Rebuild assigns detour_ only once mesh, query and crowd are all initialised, so true here
    // means all three can be used.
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
        const int firstVertex = int(geometry.vertices.size());
        source->appendTriangles(geometry.vertices, geometry.indices);
        const bool ground = source->walkable();
        anyGround = anyGround || ground;
        // Resize fills only the entries it adds, so earlier sources keep their flags: with 12
        // triangles present and 12 more appended, entries 12 to 23 get this source's flag.
        geometry.walkable.resize(geometry.indices.size() / 3, ground ? 1 : 0);
        if (source->solid())
            geometry.solids.push_back(
                {firstVertex, int(geometry.vertices.size()) - firstVertex, ground});
    }
    // These indices point into the crowd about to be freed. Clearing them first leaves the agents
    // marked as outside any crowd if a later step returns false.
    for (NavMeshAgent* agent : agents_)
        agent->crowdIndex_ = -1;
    detour_.reset();
    ++generation_;
    polygons_ = 0;
    if (!anyGround) return false;

    // The hash makes moved geometry or changed settings miss the cache even under the same scene
    // key.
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

    // Built in a local so that an early return frees the parts already made and leaves detour_
    // null.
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
        !made->crowd->init(kMaxAgents, crowdGridRadius(settings.agentRadius), made->mesh)) {
        engine_.log().error("navigation: out of memory for the crowd");
        return false;
    }
    setSteering(*made->crowd);
    // The cast selects the public const getTile; Detour keeps the non-const overload private. The
    // mesh is initialised from a single tile, so tile 0 holds every polygon.
    const dtMeshTile* first = static_cast<const dtNavMesh*>(made->mesh)->getTile(0);
    polygons_ = first && first->header ? first->header->polyCount : 0;
    detour_ = std::move(made);
    for (NavMeshAgent* agent : agents_)
        placeInCrowd(*agent);
    return true;
}

bool NavigationWorld::nearestPoint(Vector3 point, Vector3& onMesh, Vector3 reach) const {
    if (!hasMesh()) return false;
    // Detour reports success with a zero reference when no polygon meets the box, so status and
    // reference are both checked.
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

bool NavigationWorld::findPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners,
                               Vector3 reach) const {
    corners.clear();
    if (!hasMesh()) return false;
    dtNavMeshQuery& query = *detour_->query;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(
            query.findNearestPoly(raw(from), raw(reach), &detour_->filter, &startRef, start)) ||
        startRef == 0 ||
        dtStatusFailed(
            query.findNearestPoly(raw(to), raw(reach), &detour_->filter, &endRef, end)) ||
        endRef == 0)
        return false;
    // A route through more than 256 polygons is cut to its first 256 and still counts as success;
    // it is then handled below as a partial path.
    constexpr int kMaxPolys = 256;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    if (dtStatusFailed(query.findPath(startRef, endRef, start, end, &detour_->filter, polys,
                                      &polyCount, kMaxPolys)) ||
        polyCount == 0)
        return false;
    // A partial path ends on its last polygon: walk to that polygon's point nearest the goal.
    if (polys[polyCount - 1] != endRef)
        query.closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);
    // Each corner takes three floats, so corner 2 is read from floats 6 to 8. A walk with more
    // than 64 corners ends at the last one that fits.
    constexpr int kMaxCorners = 64;
    float straight[kMaxCorners * 3];
    int cornerCount = 0;
    if (dtStatusFailed(query.findStraightPath(start, end, polys, polyCount, straight, nullptr,
                                              nullptr, &cornerCount, kMaxCorners)))
        return false;
    corners.reserve(size_t(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        corners.push_back(vec(straight + 3 * i));
    return !corners.empty();
}

}  // namespace kestrel
