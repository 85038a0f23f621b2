/*
 * Turns the enabled meshes, lights, cameras, particles and texts into one Frame and hands it to a
 * backend that draws it or, headless, keeps it. Components join and leave through add() and
 * remove(), and name their meshes and textures through lookups that load each name once. render()
 * builds and draws the cameras' part, and endOfFrame() follows with the 2D overlay on top.
 * Headless, both only mark their part as due, and lastFrame() builds it when somebody reads it.
 * Mesh and texture indices are plain counters that must advance in step with the backend's own.
 */
#include "platform/render/renderer.h"

#include <stb_image_write.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/escape.h"
#include "platform/core/png_file.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/draw_list_2d.h"

namespace kestrel {
namespace {

// Two overloads let every remove() read alike. This one keeps the order of the remaining items,
// which mainCamera() needs for ties, and does nothing when the item is not in the list.
template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
}
template <class T>
void removeFrom(IndexedList<T>& list, T& item) {
    list.remove(item);
}

}  // namespace

Renderer::Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine),
      backend_(std::move(backend)),
      frame_(std::make_unique<Frame>()),
      touchList_(std::make_unique<DrawList2D>()) {
    // Index 0 is the box, which is also what a missing mesh is drawn as.
    int box = 0;
    // Has to come before any other mesh is loaded, because addMesh() numbers meshes by counting
    // from 0.
    meshIndex("box", box);
    std::vector<uint8_t> font = makeFontAtlas();
    std::vector<uint8_t> rgba;
    rgba.reserve(font.size() * 4);
    // The atlas holds one byte per texel, which becomes the alpha of a white texel, so the text's
    // own colour decides the tint. The 96 by 48 texels grow from 4608 bytes to 18432.
    for (uint8_t alpha : font)
        rgba.insert(rgba.end(), {255, 255, 255, alpha});
    std::string error;
    if (!backend_->addTexture(kFontColumns * kFontCellWidth, kFontRows * kFontCellHeight, rgba,
                              RenderBackend::Sampling::Sharp, error))
        engine_.log().error("the font can't be drawn: " + error);
    // Counted even after a refusal, since the backend has used up the index either way.
    fontTexture_ = textureCount_++;
}

Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(Engine& engine) {
    std::unique_ptr<RenderBackend> backend;
    const bool real = engine.options().devices == Devices::Real;
    if (real) backend = makeGlBackend(engine.log());
    auto made =
        std::make_unique<Renderer>(engine, backend ? std::move(backend) : makeHeadlessBackend());
    // Only a fallback from real devices gets a reason; saveScreenshot() puts it in front of the
    // backend's own.
    if (real && made->headless())
        made->headlessBecause_ = "the GL renderer did not start (the log says why)";
    return made;
}

bool Renderer::headless() const {
    return backend_->headless();
}

std::string Renderer::description() const {
    return backend_->description();
}

int Renderer::drawCalls() const {
    return lastFrame().drawCalls;
}

const Frame& Renderer::lastFrame() const {
    // Building reads the scene and changes nothing but the frame itself, so doing it on demand
    // gives the reader what a device would have drawn this frame.
    auto* self = const_cast<Renderer*>(this);
    // Only headless frames raise these flags; with a drawing backend the frame was already built
    // by render() and endOfFrame(). Each flag is lowered before its build, so a call made during
    // the build returns instead of recursing.
    if (frameDue_) {
        frameDue_ = false;
        self->buildFrame();
    }
    if (overlayDue_) {
        overlayDue_ = false;
        self->buildOverlay();
    }
    return *frame_;
}

Camera* Renderer::mainCamera() const {
    Camera* best = nullptr;
    // Strictly less, so the camera that joined first wins a tie: depths 1, 0, 0 choose the second
    // one.
    for (Camera* camera : cameras_)
        if (!best || camera->depth < best->depth) best = camera;
    return best;
}

// ---- joining ------------------------------------------------------------------------------------

void Renderer::setQuality(RenderQuality quality) {
    // Doubles from 256 while the next step still fits: 3000 gives 2048, and 100 or a negative size
    // stays at 256. Capping the request at 4096 also keeps the doubling from overflowing.
    int edge = RenderQuality::kMinShadowMap;
    while (edge * 2 <= std::min(quality.shadowMapSize, RenderQuality::kMaxShadowMap))
        edge *= 2;
    quality_.shadowMapSize = edge;
    const float scale = quality.resolutionScale;
    // NaN is the one value unequal to itself; std::clamp would let it through, so it becomes full
    // resolution.
    quality_.resolutionScale =
        scale == scale ? std::clamp(scale, RenderQuality::kMinResolutionScale, 1.0f) : 1.0f;
}

void Renderer::add(MeshRenderer& mesh) {
    meshes_.add(mesh);
}
void Renderer::remove(MeshRenderer& mesh) {
    removeFrom(meshes_, mesh);
}
void Renderer::add(Light& light) {
    lights_.add(light);
}
void Renderer::remove(Light& light) {
    removeFrom(lights_, light);
}
void Renderer::add(Camera& camera) {
    cameras_.push_back(&camera);
    camerasChanged_ = true;
}
void Renderer::remove(Camera& camera) {
    removeFrom(cameras_, camera);
    camerasChanged_ = true;
}
void Renderer::add(ParticleSystem& particles) {
    particles_.add(particles);
}
void Renderer::remove(ParticleSystem& particles) {
    removeFrom(particles_, particles);
}
void Renderer::add(TextMesh& text) {
    texts_.add(text);
}
void Renderer::remove(TextMesh& text) {
    removeFrom(texts_, text);
}

// ---- assets -------------------------------------------------------------------------------------

int Renderer::addMesh(MeshData&& mesh) {
    // The backend, meshClosed_ and meshCount_ advance together here, so one index means the same
    // mesh in all three.
    backend_->addMesh(mesh);
    meshClosed_.push_back(mesh.closed);
    return meshCount_++;
}

bool Renderer::meshIndex(const std::string& given, int& index) {
    // "cube" is another name of the box: one mesh, so both share its batch.
    const std::string name = given == "cube" ? "box" : given;
    // Failures are remembered as well, so a bad name is neither looked for on disk nor logged a
    // second time.
    if (auto found = meshNames_.find(name); found != meshNames_.end()) {
        index = found->second.second;
        return found->second.first;
    }
    MeshData mesh;
    bool loaded = makePrimitive(name, mesh);
    if (!loaded) {
        std::string path = engine_.contentPath("meshes/" + name + ".json");
        // An empty path means the name itself was turned down, so no file is opened for it.
        Status status = path.empty() ? Status::failure(printable("bad mesh name \"" + name + "\""))
                                     : loadMeshFile(path, mesh);
        loaded = status.ok();
        if (!loaded)
            engine_.log().error(printable("mesh \"" + name + "\" drawn as a placeholder: ") +
                                status.message());
    }
    index = loaded ? addMesh(std::move(mesh)) : 0;
    meshNames_[name] = {loaded, index};
    return loaded;
}

bool Renderer::textureIndex(const std::string& name, int& index) {
    if (auto found = textureNames_.find(name); found != textureNames_.end()) {
        index = found->second.second;
        return found->second.first;
    }
    const std::string path = engine_.contentPath("textures/" + name);
    // Holds for an empty path; otherwise loadTexture() replaces it with its own reason when it
    // fails.
    std::string error = printable("bad texture name \"" + name + "\"");
    index = path.empty() ? -1 : loadTexture(path, error);
    const bool loaded = index >= 0;
    if (!loaded) engine_.log().error("texture drawn as a placeholder: " + error);
    textureNames_[name] = {loaded, index};
    return loaded;
}

int Renderer::loadTexture(const std::string& path, std::string& error) {
    // Sides past the GPU's limit are refused from the header, before anything is decoded.
    PngLimits limits;
    limits.maxSide = std::min(limits.maxSide, backend_->maxTextureSize());
    PngImage image;
    if (Status status = readPngFile(path, limits, image); !status) {
        error = status.message();
        return -1;
    }
    std::string refused;
    const bool uploaded = backend_->addTexture(image.width, image.height, image.rgba,
                                               RenderBackend::Sampling::Mipmapped, refused);
    // A refused upload still takes an index, while a file that could not be read returned earlier
    // and took none. Moving this line would shift every later texture onto the wrong picture.
    const int index = textureCount_++;
    if (uploaded) return index;
    error = printable(path + ": " + refused);
    return -1;
}

// ---- the frame ----------------------------------------------------------------------------------

void Renderer::animate(float deltaTime) {
    for (ParticleSystem* system : particles_)
        system->simulate(deltaTime);
}

void Renderer::render() {
    // Done before the headless return, so the viewpoint is announced on either kind of backend.
    announceViewpoint();
    if (backend_->headless()) {
        frameDue_ = true;
        return;
    }
    buildFrame();
    backend_->draw(*frame_);
}

void Renderer::endOfFrame() {
    if (backend_->headless()) {
        overlayDue_ = true;
        return;
    }
    buildOverlay();
    backend_->draw2D(frame_->overlay);
}

// The game hears from where the player looks: the engine hands the main camera's node to whoever
// follows it (the audio listener) when a camera joins or leaves, so a listener the game sets
// itself holds until then.
void Renderer::announceViewpoint() {
    if (!camerasChanged_) return;
    camerasChanged_ = false;
    Camera* main = mainCamera();
    // With no camera left, null is passed on, so the engine hears of that too.
    engine_.announceViewpoint(main ? &main->transform() : nullptr);
}

Status Renderer::saveScreenshot(const std::string& path) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string why;
    if (!backend_->readPixels(width, height, rgba, why)) {
        if (headless() && !headlessBecause_.empty()) why = headlessBecause_ + ", and " + why;
        return Status::failure("no screenshot: " + why);
    }
    // The last argument is the length of a row in bytes, four per pixel with no padding.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return Status::failure("no screenshot: " + path + " can't be written");
    return Status::success();
}

}  // namespace kestrel
