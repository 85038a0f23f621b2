#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_NAVIGATION
#error "nav_mesh_builder.h is private to its module: include platform/navigation/navigation_world.h"
#endif
// Private to navigation: builds Detour navigation mesh data from triangles with Recast.

#include <string>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/navigation/nav_mesh_settings.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace kestrel {

struct NavMeshData {
    std::vector<unsigned char> bytes;  // one Detour tile, ready for dtNavMesh::init
    int polygons = 0;
};

// The triangles of a scene, three indices each, with a flag per triangle: 1 for ground agents may
// walk on (where its slope allows), 0 for an obstacle only; and the upright solids among them, by
// the run of vertices each one's triangles use.
struct NavGeometry {
    struct Solid {
        int firstVertex = 0;
        int vertexCount = 0;
        bool walkable = false;  // its top is ground
    };
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<unsigned char> walkable;
    std::vector<Solid> solids;
};

// False with `error` saying why (no walkable ground, a build step that failed).
bool buildNavMeshData(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                      NavMeshData& out, std::string& error);

// The crowd's steering as the game uses it (obstacle avoidance quality), for every crowd made.
void setSteering(dtCrowd& crowd);
// The agent radius a crowd is made for, from the radius the mesh was built for: it sets the
// cells of the crowd's neighbour grid, which must stay small for the neighbours to be found.
float crowdGridRadius(float meshAgentRadius);
// A walking agent's crowd parameters for its size and pace, as every agent starts with them; the
// crowd tunes how far each one looks around it from frame to frame.
void crowdAgentParams(float radius, float height, float acceleration, float speed,
                      dtCrowdAgentParams& out);

// One number for the geometry and settings, so a scene reloaded with the same ground reuses
// the mesh it built before.
size_t navGeometryHash(const NavGeometry& geometry, const NavMeshBuildSettings& settings);

}  // namespace kestrel
