#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_RENDER
#error "render_backend.h is private to its module: include platform/render/renderer.h instead"
#endif
// What the renderer hands a backend each frame: everything to draw, already gathered, batched and
// in world space (the game's space). The headless backend keeps the last frame so tests can read
// every value; the GL backend draws it, converting to GL's conventions at its own edge.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/render/mesh_data.h"
#include "platform/render/render_settings.h"
#include "platform/ui/draw_list_2d.h"

namespace kestrel {

class Log;

// One object of a batch: where it is and how it is tinted. Laid out for a GL instance buffer.
struct InstanceData {
    glm::mat4 model;
    Vector4 color;
    Vector4 emission;
};
static_assert(sizeof(InstanceData) == 24 * sizeof(float));

// Objects sharing a mesh and a texture: one instanced draw. A closed mesh drawn unmirrored has
// its back faces culled; an open one, or one mirrored by a negative scale, shows both faces.
struct DrawBatch {
    int mesh = 0;
    int texture = -1;  // -1: none
    bool castShadows = true;
    bool cullBackFaces = false;
    std::vector<InstanceData> instances;
};

// A camera-facing or oriented quad (a particle, a glyph of 3D text).
struct QuadData {
    Vector3 center;
    Vector3 right;  // half the quad's width along its own x, times 2: the full edge
    Vector3 up;
    Vector4 color;
    Vector4 uv;  // u0, v0 (top), u1, v1 (bottom) in the font; u0 < 0: a soft round particle
};
static_assert(sizeof(QuadData) == 17 * sizeof(float));

struct CameraPass {
    glm::mat4 view{1}, projection{1};
    Vector3 position{0, 0, 0};
    Color clearColor;
    bool clearColorBuffer = true;  // false: draws over the cameras before it, depth cleared
    std::vector<DrawBatch> batches;
    std::vector<QuadData> quads;
};

struct PointLightData {
    Vector3 position;
    float range;
    Vector3 color;  // times its intensity
};

struct FrameLights {
    bool sun = false;
    Vector3 sunDirection{0, -1, 0};  // where its light travels
    Vector3 sunColor{1, 1, 1};       // times its intensity
    bool sunShadows = false;
    float shadowStrength = 1;
    Vector3 ambient{0.3f, 0.3f, 0.35f};
    std::vector<PointLightData> points;  // the nearest kMaxPointLights
};

struct FrameFog {
    bool on = false;
    FogMode mode = FogMode::Exponential;
    Color color;
    float density = 0.01f, start = 0, end = 300;
};

// One run of the 2D pass's triangles with one texture, in screen pixels (y down).
struct Batch2D {
    DrawCommand2D::Kind kind = DrawCommand2D::Kind::Rectangle;
    int texture = -1;  // -1: flat colour
    uint32_t firstVertex = 0, vertexCount = 0;
    std::string source;  // the object (or the touch control) that drew it
};

// The 2D layer over the cameras: the UI's draw list, then the on-screen touch controls.
struct Pass2D {
    std::vector<DrawVertex2D> vertices;
    std::vector<Batch2D> batches;
};

struct Frame {
    int width = 0, height = 0;
    int shadowMapSize = 2048;   // texels along the edge
    float resolutionScale = 1;  // of width and height, for the cameras' passes
    FrameLights lights;
    FrameFog fog;
    glm::mat4 shadowMatrix{1};  // world to the sun's clip space, for the first camera
    std::vector<CameraPass> passes;
    Pass2D overlay;
    int drawCalls = 0;
};

class RenderBackend {
public:
    static constexpr int kMaxPointLights = 4;

    virtual ~RenderBackend() = default;
    virtual bool headless() const = 0;
    // "headless" or the GL version and renderer strings.
    virtual std::string description() const = 0;
    // Meshes and textures are handed over once and named by index afterwards.
    virtual void addMesh(const MeshData& mesh) = 0;
    // How a texture is sampled: Sharp texels (the 3D text's font), Filtered without mipmaps (the
    // GUI's font, baked larger than it is mostly drawn, so every stroke survives the shrink), or
    // Mipmapped and repeating (pictures). False, with `error` saying why, when the device refused
    // it; the index is then still taken (by a texture that draws nothing), so indices stay in step.
    enum class Sampling { Sharp, Filtered, Mipmapped };
    virtual bool addTexture(int width, int height, const std::vector<uint8_t>& rgba,
                            Sampling sampling, std::string& error) = 0;
    // The longest side of a texture the device takes.
    virtual int maxTextureSize() const = 0;
    virtual void draw(const Frame& frame) = 0;
    // The frame's 2D pass, over what draw() drew.
    virtual void draw2D(const Pass2D& overlay) = 0;
    // The last frame drawn, RGBA rows from the top; false, with `why`, when there is no picture
    // (headless, no frame drawn yet, a GL error reading it back).
    virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba,
                            std::string& why) = 0;
};

std::unique_ptr<RenderBackend> makeHeadlessBackend();
// Null, with one log line saying why, when there is no current GL context or a shader fails.
std::unique_ptr<RenderBackend> makeGlBackend(Log& log);

// The built-in font: printable ASCII in a 16 by 6 grid of 6 by 8 cells, one byte per texel.
constexpr int kFontColumns = 16, kFontRows = 6, kFontCellWidth = 6, kFontCellHeight = 8;
std::vector<uint8_t> makeFontAtlas();

}  // namespace kestrel
