#include "platform/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace kestrel {

namespace {

// Recast's own allocations, freed by their own functions.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The polygon flag every walkable polygon carries: Detour's default filter skips flag 0.
constexpr unsigned short kWalkableFlag = 1;

// The bounds of a build, so that a scene's load never waits on navigation for more than a few
// seconds (about 3 s on a desktop at the largest grid, most of it the regions). Polygons are made
// from the outlines at a cost that grows with the cube of each outline's corners; the budget is
// an outline of about 400 corners, a third of a second.
constexpr long kMaxGridSide = 2048;
constexpr double kMaxContourWork = 400.0 * 400.0 * 400.0;

std::string shortNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

double contourWork(const rcContourSet& contours) {
    double work = 0;
    for (int i = 0; i < contours.nconts; ++i) {
        const double corners = contours.conts[i].nverts;
        work += corners * corners * corners;
    }
    return work;
}

long contourCorners(const rcContourSet& contours) {
    long corners = 0;
    for (int i = 0; i < contours.nconts; ++i)
        corners += contours.conts[i].nverts;
    return corners;
}

// Sizes the grid; false, with advice that can be followed, when it would be past the bound: the
// cellSize that fits when there is one, otherwise less walkable ground.
bool groundFits(rcConfig& cfg, std::string& error) {
    const double spanX = double(cfg.bmax[0]) - cfg.bmin[0];
    const double spanZ = double(cfg.bmax[2]) - cfg.bmin[2];
    // Each side, not only the area: the outlines' cost follows their length, and a strip 20000
    // cells long took as long as the largest square.
    const double longest = std::ceil(std::max(spanX, spanZ) / cfg.cs);
    if (std::isfinite(longest) && longest <= double(kMaxGridSide)) {
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
        // Recast reads past an empty grid's spans.
        if (cfg.width > 0 && cfg.height > 0) return true;
        error = "the ground is narrower than one cell (" + shortNumber(cfg.cs) +
                " m): nothing to walk on";
        return false;
    }
    const std::string span =
        shortNumber(std::round(spanX)) + " x " + shortNumber(std::round(spanZ)) + " m";
    const double fitting = std::ceil(std::max(spanX, spanZ) / double(kMaxGridSide) * 100) / 100;
    const std::string grid = std::to_string(kMaxGridSide) + " cells a side";
    if (fitting <= kMaxCellSize) {
        error = "the walkable ground spans " + span + ", more than " + grid + " at cellSize " +
                shortNumber(cfg.cs) + "; raise cellSize to " + shortNumber(fitting) + " or more";
    } else {
        error = "the walkable ground spans " + span + ", more than " + grid +
                " even at the largest cellSize (" + shortNumber(kMaxCellSize) +
                "); make less of it walkable (at most " +
                shortNumber(kMaxCellSize * double(kMaxGridSide)) +
                " m a side): mark the far ground not walkable";
    }
    return false;
}

// The corners of the points' footprint on the ground, in turn: their convex hull in x and z.
std::vector<float> footprint(const Vector3* points, int count) {
    std::vector<Vector3> sorted(points, points + count);
    std::sort(sorted.begin(), sorted.end(),
              [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto turn = [](Vector3 o, Vector3 a, Vector3 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vector3> hull(sorted.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {  // lower half, then upper
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], sorted[i]) <= 0)
            --k;
        hull[k++] = sorted[i];
    }
    for (size_t i = sorted.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], sorted[i]) <= 0)
            --k;
        hull[k++] = sorted[i];
    }
    std::vector<float> corners;
    for (size_t i = 0; i + 1 < k; ++i)
        corners.insert(corners.end(), {hull[i].x, hull[i].y, hull[i].z});
    return corners;
}

// Recast sees only surfaces, so a box standing on the ground is hollow to it: its bottom face
// lies on the ground and the room under its roof is tall enough to stand in, which would leave a
// walled-in island of floor inside every building and crate. Nothing inside a solid is ground:
// of an obstacle, up to its roof (and a low one is not stepped onto either, as Recast would a
// kerb); of walkable ground, up to where its own top leaves no headroom.
void fillSolids(rcContext& context, const NavGeometry& geometry,
                const NavMeshBuildSettings& settings, rcCompactHeightfield& compact) {
    for (const NavGeometry::Solid& solid : geometry.solids) {
        if (solid.vertexCount < 3 ||
            size_t(solid.firstVertex + solid.vertexCount) > geometry.vertices.size())
            continue;
        const Vector3* points = &geometry.vertices[size_t(solid.firstVertex)];
        float low = points[0].y, high = points[0].y;
        for (int i = 1; i < solid.vertexCount; ++i) {
            low = std::min(low, points[i].y);
            high = std::max(high, points[i].y);
        }
        // Recast rounds a top up to the next cell: an obstacle's roof is up to one cell above it.
        high += solid.walkable ? -settings.agentHeight : settings.cellHeight;
        std::vector<float> corners = footprint(points, solid.vertexCount);
        if (high < low || corners.size() < 9) continue;
        rcMarkConvexPolyArea(&context, corners.data(), int(corners.size() / 3), low, high,
                             RC_NULL_AREA, compact);
    }
}

}  // namespace

bool buildNavMeshData(const NavGeometry& geometry, const NavMeshBuildSettings& s, NavMeshData& out,
                      std::string& error) {
    const std::vector<Vector3>& vertices = geometry.vertices;
    const std::vector<int>& indices = geometry.indices;
    const int vertexCount = int(vertices.size());
    const int triangleCount = int(indices.size() / 3);
    if (triangleCount == 0) {
        error = "no walkable geometry";
        return false;
    }
    for (const Vector3& vertex : vertices) {
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z)) {
            error = "the ground has a corner at a point that is not a number or is infinitely far";
            return false;
        }
    }
    std::vector<float> flat(vertices.size() * 3);
    for (size_t i = 0; i < vertices.size(); ++i)
        std::memcpy(&flat[i * 3], &vertices[i], sizeof(float) * 3);
    // Recast judges the slope from each triangle's winding; ours may face either way, so each
    // one is turned to face up first (a floor seen from below is still a floor).
    std::vector<int> tris(indices.begin(), indices.begin() + triangleCount * 3);
    for (int t = 0; t < triangleCount; ++t) {
        Vector3 a = vertices[size_t(tris[t * 3])], b = vertices[size_t(tris[t * 3 + 1])],
                c = vertices[size_t(tris[t * 3 + 2])];
        // Recast's normal is (b - a) × (c - a); only its height matters here.
        Vector3 e0 = b - a, e1 = c - a;
        float normalY = e0.z * e1.x - e0.x * e1.z;
        if (normalY < 0) std::swap(tris[t * 3 + 1], tris[t * 3 + 2]);
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(flat.data(), vertexCount, cfg.bmin, cfg.bmax);
    if (!groundFits(cfg, error)) return false;

    rcContext context(false);
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return false;
    }
    std::vector<unsigned char> areas(size_t(triangleCount), 0);
    rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, flat.data(), vertexCount, tris.data(),
                            triangleCount, areas.data());
    // An obstacle's faces are never ground, however flat: a building's roof is not a floor.
    for (int t = 0; t < triangleCount; ++t)
        if (size_t(t) < geometry.walkable.size() && !geometry.walkable[size_t(t)])
            areas[size_t(t)] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&context, flat.data(), vertexCount, tris.data(), areas.data(),
                              triangleCount, *solid, cfg.walkableClimb)) {
        error = "the triangles could not be rasterised";
        return false;
    }
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb,
                                               *solid, *compact)) {
        error = "the walkable regions could not be built";
        return false;
    }
    fillSolids(context, geometry, s, *compact);
    if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable regions could not be built";
        return false;
    }
    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    std::unique_ptr<rcPolyMesh, FreePolyMesh> polys(rcAllocPolyMesh());
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
    if (!contours || !polys || !detail ||
        !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                         *contours)) {
        error = "the navigation polygons could not be built";
        return false;
    }
    // Long edges are split for evenly sized polygons, which on wide ground makes outlines of
    // thousands of corners; they are built again unsplit before the ground is refused.
    if (contourWork(*contours) > kMaxContourWork && cfg.maxEdgeLen != 0) {
        contours.reset(rcAllocContourSet());
        if (!contours ||
            !rcBuildContours(&context, *compact, cfg.maxSimplificationError, 0, *contours)) {
            error = "the navigation polygons could not be built";
            return false;
        }
    }
    if (contourWork(*contours) > kMaxContourWork) {
        error = "the walkable ground's outlines are too intricate to build in time (" +
                std::to_string(contourCorners(*contours)) + " corners); raise cellSize (now " +
                shortNumber(cfg.cs) +
                ") so that small obstacles merge, or mark fewer colliders walkable";
        return false;
    }
    if (!rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polys) ||
        !rcBuildPolyMeshDetail(&context, *polys, *compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *detail)) {
        error = "the navigation polygons could not be built";
        return false;
    }
    if (polys->npolys == 0) {
        error = "no walkable ground wide enough for the agents";
        return false;
    }
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    std::memcpy(params.bmin, polys->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, polys->bmax, sizeof params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "the navigation mesh data could not be made (too many vertices for one tile?)";
        return false;
    }
    out.bytes.assign(data, data + size);
    out.polygons = polys->npolys;
    dtFree(data);
    return true;
}

size_t navGeometryHash(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
    // FNV-1a over the raw numbers: equal geometry gives equal bytes.
    size_t hash = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t size) {
        auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    mix(geometry.vertices.data(), geometry.vertices.size() * sizeof(Vector3));
    mix(geometry.indices.data(), geometry.indices.size() * sizeof(int));
    mix(geometry.walkable.data(), geometry.walkable.size());
    for (const NavGeometry::Solid& solid : geometry.solids) {
        const int numbers[3] = {solid.firstVertex, solid.vertexCount, solid.walkable ? 1 : 0};
        mix(numbers, sizeof numbers);
    }
    mix(&settings, sizeof settings);
    return hash;
}

}  // namespace kestrel
