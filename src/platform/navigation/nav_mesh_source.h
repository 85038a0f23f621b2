#pragma once
// Static geometry the navigation mesh is built from. Static colliders marked walkable register
// one with the navigation world while they are shown; the world gathers their triangles when a
// scene finishes loading. Triangles may face either way: the builder turns each one up before
// it judges the slope.

#include <vector>

#include "platform/core/math_types.h"

namespace kestrel {

class NavMeshSource {
public:
    virtual ~NavMeshSource() = default;
    // Appends world-space triangles: three indices into `vertices` each.
    virtual void appendTriangles(std::vector<Vector3>& vertices,
                                 std::vector<int>& indices) const = 0;
};

// The 12 triangles of a box of `size` centred on `centre`, turned by `rotation`.
void appendBoxTriangles(Vector3 centre, Vector3 size, Quaternion rotation,
                        std::vector<Vector3>& vertices, std::vector<int>& indices);

}  // namespace kestrel
