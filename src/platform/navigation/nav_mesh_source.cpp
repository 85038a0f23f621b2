/*
 * Appends a turned box as eight shared corners and twelve triangles to the caller's lists.
 */
#include "platform/navigation/nav_mesh_source.h"

namespace kestrel {

void appendBoxTriangles(Vector3 centre, Vector3 size, Quaternion rotation,
                        std::vector<Vector3>& vertices, std::vector<int>& indices) {
    // Taken before the corners go in: with 20 vertices already there, corner 3 is index 23.
    const int base = int(vertices.size());
    Vector3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits of i choose the sides: 5 is +x, -y, +z.
        Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                       (i & 4) ? half.z : -half.z};
        vertices.push_back(centre + rotation * corner);
    }
    // Two triangles a face; their facing does not matter to the builder.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    // Corners run around the rim, so 0, 1, 3, 2 splits into 0-1-3 and 0-3-2.
    for (const auto& face : kFaces)
        for (int corner : {face[0], face[1], face[2], face[0], face[2], face[3]})
            indices.push_back(base + corner);
}

}  // namespace kestrel
