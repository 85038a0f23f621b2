#pragma once
// Static geometry the navigation mesh is built from. Every fixed, solid collider registers one
// with the navigation world while it is shown, and the world gathers their triangles when a scene
// finishes loading: the walkable ones give ground (where their slope allows), the others only
// stand in the way (walls, crates, roofs nobody should walk on). Triangles may face either way:
// the builder turns each one up before it judges the slope.

#include <vector>

#include "platform/core/indexed_list.h"
#include "platform/core/math_types.h"

namespace kestrel {

class NavMeshSource {
public:
    virtual ~NavMeshSource() = default;
    // Appends world-space triangles: three indices into `vertices` each.
    virtual void appendTriangles(std::vector<Vector3>& vertices,
                                 std::vector<int>& indices) const = 0;
    // Ground agents may walk on; false: an obstacle only.
    virtual bool walkable() const { return true; }
    // True when the triangles close a solid standing straight up from its footprint (an upright
    // box): nothing inside it is ground, though its triangles alone leave it hollow.
    virtual bool solid() const { return false; }

private:
    friend IndexedListPlace& indexedListPlace(NavMeshSource& source) { return source.place_; }
    IndexedListPlace place_;  // in the navigation world's list of sources
};

// The 12 triangles of a box of `size` centred on `centre`, turned by `rotation`.
void appendBoxTriangles(Vector3 centre, Vector3 size, Quaternion rotation,
                        std::vector<Vector3>& vertices, std::vector<int>& indices);

}  // namespace kestrel
