#pragma once
// The renderer: draws what the cameras see each frame, after the late frame hooks. Mesh
// renderers, lights, cameras, particle systems and 3D text join it when they are enabled and
// leave when disabled, so it never scans the scene. Objects that share a mesh and a texture are
// drawn as one instanced draw call. The headless backend builds the same frame and keeps it
// (tests read it) without drawing; the GL backend draws it into the window's context.
//
// A mesh is named by a primitive ("box", "sphere", "capsule", "cylinder", "plane") or by a
// composed model, content/meshes/NAME.json; a texture by its PNG file under content/textures/.
// Closed meshes are drawn with their back faces culled, open ones (the plane) with both faces.
// A missing or bad one is one log line naming the file, and the object is drawn as a magenta
// placeholder.
//
// After the GUI pass, at the end of the frame, the 2D pass draws over the cameras: the UI's draw
// list (retained widgets, then the immediate GUI), then the on-screen touch controls when a
// device shows them. Sprites are content/sprites/NAME.png; all text uses the GUI's font.
// The audio listener moves to the main camera whenever a camera joins or leaves.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/indexed_list.h"
#include "platform/core/log.h"
#include "platform/core/math_types.h"
#include "platform/core/status.h"
#include "platform/core/subsystem.h"
#include "platform/core/subsystem_table.h"

namespace kestrel {

class Engine;
class MeshRenderer;
class Light;
class Camera;
class ParticleSystem;
class TextMesh;
class TouchControls;
class DrawList2D;
class RenderBackend;
struct Frame;
struct CameraPass;
class Transform;
struct MeshData;

// The player's picture quality: the edge of the sun's shadow map in texels, and the share of
// the screen's resolution the cameras are drawn at (then scaled up to the screen; the 2D layer
// is always drawn at the screen's own). Cheaper settings for slower phones.
struct RenderQuality {
    static constexpr int kMinShadowMap = 256, kMaxShadowMap = 4096;
    static constexpr float kMinResolutionScale = 0.25f;
    int shadowMapSize = 2048;   // [Limits: 256..4096] a power of two
    float resolutionScale = 1;  // [Limits: 0.25..1]
};

class Renderer final : public Subsystem {
public:
    explicit Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;
    // Devices::Real: the GL backend on the current context; headless when there is none (one
    // log line) or the devices are headless.
    static std::unique_ptr<Renderer> create(Engine& engine);

    std::string_view name() const override { return "render"; }
    int order() const override { return subsystem_order::kRenderer; }
    void animate(float deltaTime) override;
    void render() override;
    void endOfFrame() override;

    bool headless() const;
    std::string description() const;  // "headless" or the GL version and renderer
    // What the last frame drew.
    int drawCalls() const;
    int cameraCount() const { return int(cameras_.size()); }
    // The enabled camera with the lowest depth: the player's view; null when there is none.
    Camera* mainCamera() const;
    // Headless, nothing draws the frame, so it is put together only when someone reads it.
    const Frame& lastFrame() const;
    // The device's on-screen controls, drawn over the UI while visible; null: none.
    void setTouchControls(const TouchControls* controls) { touch_ = controls; }

    // Takes effect from the next frame. Out-of-range values are held to the limits, a shadow map
    // edge rounded down to a power of two.
    void setQuality(RenderQuality quality);
    const RenderQuality& quality() const { return quality_; }

    // The last frame as a PNG file; fails headless (nothing is drawn) or when it can't be written.
    Status saveScreenshot(const std::string& path);

    // ---- the components' side -------------------------------------------------------------
    void add(MeshRenderer& mesh);
    void remove(MeshRenderer& mesh);
    void add(Light& light);
    void remove(Light& light);
    void add(Camera& camera);
    void remove(Camera& camera);
    void add(ParticleSystem& particles);
    void remove(ParticleSystem& particles);
    void add(TextMesh& text);
    void remove(TextMesh& text);
    // Mesh and texture indices for a name; false (and one log line, once per name) when it
    // can't be loaded, the index then naming the placeholder.
    bool meshIndex(const std::string& name, int& index);
    bool textureIndex(const std::string& name, int& index);

private:
    // frame_builder.cpp
    void buildFrame();
    void gatherLights(const Camera* main);
    void gatherBatches(const Camera& camera, CameraPass& pass);
    void gatherQuads(const Camera& camera, CameraPass& pass);
    void placeShadow(const Transform& eye);
    int addMesh(MeshData&& mesh);
    void announceViewpoint();
    // overlay_builder.cpp
    void buildOverlay();
    void addToOverlay(const DrawList2D& list);
    int spriteTexture(const std::string& name);
    int guiFontTexture();
    // Uploads a PNG; -1, with `error` the line saying why, when it can't be read or uploaded.
    int loadTexture(const std::string& path, std::string& error);

    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<Frame> frame_;
    // Headless: the frame and its 2D pass are due to be built from the scene as it is now.
    mutable bool frameDue_ = false;
    mutable bool overlayDue_ = false;
    // Joined and left in constant time, so a scene of a million meshes tears down in linear time.
    // The few cameras keep their order of joining, which breaks ties of depth.
    IndexedList<MeshRenderer> meshes_;
    IndexedList<Light> lights_;
    std::vector<Camera*> cameras_;
    IndexedList<ParticleSystem> particles_;
    IndexedList<TextMesh> texts_;
    std::map<std::string, std::pair<bool, int>, std::less<>> meshNames_, textureNames_;
    int meshCount_ = 0, textureCount_ = 0;
    std::vector<bool> meshClosed_;  // by mesh index
    int fontTexture_ = -1;
    int guiFontTexture_ = -1;
    std::map<std::string, int, std::less<>> spriteTextures_;
    const TouchControls* touch_ = nullptr;
    RenderQuality quality_;
    std::unique_ptr<DrawList2D> touchList_;
    bool camerasChanged_ = true;  // the main camera is to be announced as the viewpoint
    LogOnce saidNoCamera_;
    std::string headlessBecause_;  // with real devices: why there is no GL renderer
    std::unordered_map<uint64_t, size_t> batchOf_;  // mesh and texture to batch, per pass
};

}  // namespace kestrel
