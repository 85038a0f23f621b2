#pragma once
// Private to navigation: builds Detour navigation mesh data from triangles with Recast.

#include <string>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/navigation/nav_mesh_settings.h"

namespace kestrel {

struct NavMeshData {
    std::vector<unsigned char> bytes;  // one Detour tile, ready for dtNavMesh::init
    int polygons = 0;
};

// False with `error` saying why (no walkable ground, a build step that failed).
bool buildNavMeshData(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                      const NavMeshBuildSettings& settings, NavMeshData& out, std::string& error);

// One number for the geometry and settings, so a scene reloaded with the same ground reuses
// the mesh it built before.
size_t navGeometryHash(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                       const NavMeshBuildSettings& settings);

}  // namespace kestrel
