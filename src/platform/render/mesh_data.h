#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_RENDER
#error "mesh_data.h is private to its module: include platform/render/renderer.h instead"
#endif
// Triangle meshes in the game's space (left-handed, y up, z forward): the primitives made in code
// and the composed models of content/meshes/NAME.json, baked into one mesh with vertex colours.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/core/status.h"

namespace kestrel {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Vector4 color{1, 1, 1, 1};
};

// A closed mesh encloses a volume and winds every triangle counter-clockwise as seen from outside
// (against its normals), so its back faces are never seen from outside and are culled. An open
// mesh (the plane, a model with a plane in it) may be looked at from either side and is drawn
// with both faces.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    bool closed = false;
};

// Unit-sized primitives centred on the origin: a box of side 1, a sphere of diameter 1, a capsule
// and a cylinder 2 high and 1 wide (all closed), a plane of 10 by 10 facing up (open). False for
// an unknown name.
bool makePrimitive(const std::string& name, MeshData& out);
bool isPrimitiveName(const std::string& name);

// Appends `part` moved by `placement`, its vertices tinted by `color`. A mirroring placement turns
// the part's triangles round, so they still face out.
void appendMesh(MeshData& into, const MeshData& part, const glm::mat4& placement, Color color);

// What a composed model may be: the size of a thing the game draws, and a few times the vertices
// of the largest it ships, so that a model is never what stalls a scene or fills a phone.
struct MeshLimits {
    static constexpr size_t kMaxFileBytes = size_t(1) << 20;
    static constexpr size_t kMaxParts = 1024;
    static constexpr size_t kMaxVertices = 65536;
    static constexpr double kMaxExtent = 10000;   // position and scale components, in metres
    static constexpr double kMinScale = 0.0001;   // a part flat along an axis has no normals
    static constexpr double kMaxDegrees = 36000;  // rotation components
    static constexpr double kMaxColor = 100;      // colour components (tints past 1 glow)
};

// A composed model: {"parts": [{"primitive": "box", "position": [x,y,z], "rotation": [x,y,z],
// "scale": [x,y,z], "color": [r,g,b]}, ...]}, within MeshLimits. A bad file is a Status of one
// printable line, "PATH: /parts/N/KEY: what is wrong", and `out` is then not to be used. The
// model is closed when every part is.
Status loadMeshFile(const std::string& path, MeshData& out);
// The same from the file's text; `path` names it in the status.
Status parseMeshText(std::string_view text, const std::string& path, MeshData& out);

}  // namespace kestrel
