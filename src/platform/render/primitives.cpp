// The primitives, generated with outward normals and wound to match them: the renderer culls the
// back faces of closed meshes, so a triangle wound the wrong way would be a hole.

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "platform/render/mesh_data.h"

namespace kestrel {
namespace {

constexpr float kPi = 3.14159265358979f;

void addQuad(MeshData& mesh, Vector3 origin, Vector3 across, Vector3 up, Vector3 normal) {
    auto base = uint32_t(mesh.vertices.size());
    mesh.vertices.push_back({origin, normal, {0, 0}});
    mesh.vertices.push_back({origin + across, normal, {1, 0}});
    mesh.vertices.push_back({origin + across + up, normal, {1, 1}});
    mesh.vertices.push_back({origin + up, normal, {0, 1}});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void makeBox(MeshData& mesh) {
    const float h = 0.5f;
    addQuad(mesh, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});  // back (-z)
    addQuad(mesh, {h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});    // front (+z)
    addQuad(mesh, {-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});  // left
    addQuad(mesh, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});    // right
    addQuad(mesh, {-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});    // top
    addQuad(mesh, {-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});  // bottom
}

// A surface of revolution about y: rings from bottom to top, each a radius at a height (with
// the normal's slope), `segments` around.
struct Ring {
    float y, radius, normalY, normalRadius;
};
void addLathe(MeshData& mesh, const std::vector<Ring>& rings, int segments) {
    auto base = uint32_t(mesh.vertices.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        for (int s = 0; s <= segments; ++s) {
            float angle = 2 * kPi * float(s) / float(segments);
            float c = std::cos(angle), sn = std::sin(angle);
            const Ring& ring = rings[r];
            mesh.vertices.push_back({{ring.radius * c, ring.y, ring.radius * sn},
                                     glm::normalize(Vector3(ring.normalRadius * c, ring.normalY,
                                                            ring.normalRadius * sn) +
                                                    Vector3(0, 1e-6f, 0)),
                                     {float(s) / float(segments), float(r) / float(rings.size())}});
        }
    }
    auto stride = uint32_t(segments + 1);
    for (uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            uint32_t a = base + r * stride + s, b = a + stride;
            mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

std::vector<Ring> sphereRings(float radius, float centreY, float fromAngle, float toAngle,
                              int steps) {
    std::vector<Ring> rings;
    for (int i = 0; i <= steps; ++i) {
        float a = fromAngle + (toAngle - fromAngle) * float(i) / float(steps);
        rings.push_back(
            {centreY + radius * std::sin(a), radius * std::cos(a), std::sin(a), std::cos(a)});
    }
    return rings;
}

void makeDisc(MeshData& mesh, float y, float radius, float normalY, int segments) {
    auto centre = uint32_t(mesh.vertices.size());
    mesh.vertices.push_back({{0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float angle = 2 * kPi * float(s) / float(segments);
        mesh.vertices.push_back({{radius * std::cos(angle), y, radius * std::sin(angle)},
                                 {0, normalY, 0},
                                 {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)}});
    }
    for (uint32_t s = 0; s < uint32_t(segments); ++s)
        mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// Turns every triangle that is wound clockwise as seen from the side its normals point to. The
// game's space is left-handed, so a triangle a, b, c faces the viewer on the side where
// cross(b - a, c - a) points away. Degenerate triangles (at the poles) stay as they are.
void windAgainstNormals(MeshData& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                     &c = mesh.vertices[mesh.indices[i + 2]];
        Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) > 0)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}

}  // namespace

bool isPrimitiveName(const std::string& name) {
    return name == "box" || name == "cube" || name == "sphere" || name == "capsule" ||
           name == "cylinder" || name == "plane";
}

bool makePrimitive(const std::string& name, MeshData& out) {
    out = {};
    const int segments = 24;
    if (name == "box" || name == "cube") {
        makeBox(out);
    } else if (name == "sphere") {
        addLathe(out, sphereRings(0.5f, 0, -kPi / 2, kPi / 2, 12), segments);
    } else if (name == "capsule") {
        std::vector<Ring> rings = sphereRings(0.5f, -0.5f, -kPi / 2, 0, 6);
        std::vector<Ring> top = sphereRings(0.5f, 0.5f, 0, kPi / 2, 6);
        rings.insert(rings.end(), top.begin(), top.end());
        addLathe(out, rings, segments);
    } else if (name == "cylinder") {
        addLathe(out, {{-1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}}, segments);
        makeDisc(out, 1, 0.5f, 1, segments);
        makeDisc(out, -1, 0.5f, -1, segments);
    } else if (name == "plane") {
        // Ten by ten cells, so that point lights and fog shade it smoothly per vertex too.
        for (int z = 0; z < 10; ++z)
            for (int x = 0; x < 10; ++x)
                addQuad(out, {float(x) - 5, 0, float(z) - 5}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    } else {
        return false;
    }
    windAgainstNormals(out);
    out.closed = name != "plane";
    return true;
}

void appendMesh(MeshData& into, const MeshData& part, const glm::mat4& placement, Color color) {
    auto base = uint32_t(into.vertices.size());
    glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(placement)));
    for (Vertex v : part.vertices) {
        v.position = Vector3(placement * Vector4(v.position, 1));
        v.normal = glm::normalize(normals * v.normal);
        v.color *= Vector4(color.r, color.g, color.b, color.a);
        into.vertices.push_back(v);
    }
    const bool mirrored = glm::determinant(glm::mat3(placement)) < 0;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        into.indices.push_back(base + part.indices[i]);
        into.indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
        into.indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
    }
}

}  // namespace kestrel
