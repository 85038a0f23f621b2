#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_NAVIGATION
#error "navigation_detour.h is private to its module: include navigation_world.h"
#endif
// Private to navigation: the Detour objects behind the navigation world, shared by its mesh side
// (navigation_world.cpp) and its crowd side (navigation_crowd.cpp).

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/core/math_types.h"
#include "platform/navigation/navigation_world.h"

namespace kestrel {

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

inline const float* raw(const Vector3& v) {
    return &v.x;
}
inline Vector3 vec(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace kestrel
