#include "platform/render/renderer.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/ui/draw_list_2d.h"

namespace kestrel {
namespace {

template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
}

}  // namespace

Renderer::Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine),
      backend_(std::move(backend)),
      frame_(std::make_unique<Frame>()),
      touchList_(std::make_unique<DrawList2D>()) {
    // Index 0 is the box, which is also what a missing mesh is drawn as.
    int box = 0;
    meshIndex("box", box);
    std::vector<uint8_t> font = makeFontAtlas();
    std::vector<uint8_t> rgba;
    rgba.reserve(font.size() * 4);
    for (uint8_t alpha : font)
        rgba.insert(rgba.end(), {255, 255, 255, alpha});
    backend_->addTexture(kFontColumns * kFontCellWidth, kFontRows * kFontCellHeight, rgba, false);
    fontTexture_ = textureCount_++;
}

Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(Engine& engine) {
    std::unique_ptr<RenderBackend> backend;
    if (engine.options().devices == Devices::Real) backend = makeGlBackend(engine.log());
    if (!backend) backend = makeHeadlessBackend();
    return std::make_unique<Renderer>(engine, std::move(backend));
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
    for (Camera* camera : cameras_)
        if (!best || camera->depth < best->depth) best = camera;
    return best;
}

// ---- joining ------------------------------------------------------------------------------------

void Renderer::add(MeshRenderer& mesh) {
    meshes_.push_back(&mesh);
}
void Renderer::remove(MeshRenderer& mesh) {
    removeFrom(meshes_, mesh);
}
void Renderer::add(Light& light) {
    lights_.push_back(&light);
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
    particles_.push_back(&particles);
}
void Renderer::remove(ParticleSystem& particles) {
    removeFrom(particles_, particles);
}
void Renderer::add(TextMesh& text) {
    texts_.push_back(&text);
}
void Renderer::remove(TextMesh& text) {
    removeFrom(texts_, text);
}

// ---- assets -------------------------------------------------------------------------------------

int Renderer::addMesh(MeshData&& mesh) {
    backend_->addMesh(mesh);
    meshClosed_.push_back(mesh.closed);
    return meshCount_++;
}

bool Renderer::meshIndex(const std::string& given, int& index) {
    // "cube" is another name of the box: one mesh, so both share its batch.
    const std::string name = given == "cube" ? "box" : given;
    if (auto found = meshNames_.find(name); found != meshNames_.end()) {
        index = found->second.second;
        return found->second.first;
    }
    MeshData mesh;
    bool loaded = makePrimitive(name, mesh);
    if (!loaded) {
        std::string path = engine_.contentPath("meshes/" + name + ".json");
        Status status = path.empty() ? Status::failure("bad mesh name \"" + name + "\"")
                                     : loadMeshFile(path, mesh);
        loaded = status.ok();
        if (!loaded)
            engine_.log().error("mesh \"" + name +
                                "\" drawn as a placeholder: " + status.message());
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
    std::string path = engine_.contentPath("textures/" + name);
    index = path.empty() ? -1 : loadTexture(path);
    const bool loaded = index >= 0;
    if (!loaded) {
        engine_.log().error(
            "texture " + (path.empty() ? "\"" + name + "\"" : path) +
            " drawn as a placeholder: " + (path.empty() ? "bad name" : stbi_failure_reason()));
    }
    textureNames_[name] = {loaded, index};
    return loaded;
}

int Renderer::loadTexture(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) return -1;
    backend_->addTexture(width, height,
                         std::vector<uint8_t>(pixels, pixels + size_t(width * height * 4)), true);
    stbi_image_free(pixels);
    return textureCount_++;
}

// ---- the frame ----------------------------------------------------------------------------------

void Renderer::animate(float deltaTime) {
    for (ParticleSystem* system : particles_)
        system->simulate(deltaTime);
}

void Renderer::render() {
    followWithListener();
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

// The game hears from where the player looks: handed over when a camera joins or leaves, so a
// listener the game sets itself holds until then.
void Renderer::followWithListener() {
    if (!camerasChanged_) return;
    AudioSystem* audio = engine_.findSubsystem<AudioSystem>();
    if (!audio) return;
    camerasChanged_ = false;
    Camera* main = mainCamera();
    audio->setListener(main ? &main->transform() : nullptr);
}

Status Renderer::saveScreenshot(const std::string& path) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!backend_->readPixels(width, height, rgba))
        return Status::failure("no screenshot: the headless renderer draws no picture");
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return Status::failure("no screenshot: " + path + " can't be written");
    return Status::success();
}

}  // namespace kestrel
