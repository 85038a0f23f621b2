#include "platform/render/renderer.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/text_mesh.h"
#include "platform/window/application.h"

namespace kestrel {
namespace {

constexpr Color kPlaceholder{1, 0, 1, 1};
constexpr float kShadowReach = 40;  // half the side of the square the sun's shadow covers

template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
}

glm::mat4 worldMatrix(const Transform& node) {
    return glm::translate(glm::mat4(1), node.position()) * glm::mat4_cast(node.rotation()) *
           glm::scale(glm::mat4(1), node.lossyScale());
}

Vector4 toVector(Color c) {
    return {c.r, c.g, c.b, c.a};
}

Vector3 rgb(Color c, float intensity) {
    return Vector3(c.r, c.g, c.b) * intensity;
}

}  // namespace

Renderer::Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine), backend_(std::move(backend)), frame_(std::make_unique<Frame>()) {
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
    return frame_->drawCalls;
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
}
void Renderer::remove(Camera& camera) {
    removeFrom(cameras_, camera);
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
    return meshCount_++;
}

bool Renderer::meshIndex(const std::string& name, int& index) {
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
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        path.empty() ? nullptr : stbi_load(path.c_str(), &width, &height, &channels, 4);
    bool loaded = pixels != nullptr;
    index = -1;
    if (loaded) {
        backend_->addTexture(
            width, height, std::vector<uint8_t>(pixels, pixels + size_t(width * height * 4)), true);
        stbi_image_free(pixels);
        index = textureCount_++;
    } else {
        engine_.log().error(
            "texture " + (path.empty() ? "\"" + name + "\"" : path) +
            " drawn as a placeholder: " + (path.empty() ? "bad name" : stbi_failure_reason()));
    }
    textureNames_[name] = {loaded, index};
    return loaded;
}

// ---- the frame ----------------------------------------------------------------------------------

void Renderer::animate(float deltaTime) {
    for (ParticleSystem* system : particles_)
        system->simulate(deltaTime);
}

void Renderer::render() {
    buildFrame();
    backend_->draw(*frame_);
}

void Renderer::gatherLights(const Camera* main) {
    FrameLights& lights = frame_->lights;
    lights = {};
    std::vector<std::pair<float, PointLightData>> points;
    const Vector3 eye = main ? main->transform().position() : Vector3(0, 0, 0);
    for (Light* light : lights_) {
        if (light->directional()) {
            if (lights.sun) continue;  // the first one is the sun
            lights.sun = true;
            lights.sunDirection = light->transform().forward();
            lights.sunColor = rgb(light->color, light->intensity);
            lights.sunShadows = light->shadows;
            lights.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
        } else {
            Vector3 at = light->transform().position();
            points.push_back(
                {glm::length(at - eye), {at, light->range, rgb(light->color, light->intensity)}});
        }
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < points.size() && i < size_t(RenderBackend::kMaxPointLights); ++i)
        lights.points.push_back(points[i].second);
}

void Renderer::buildFrame() {
    Frame& frame = *frame_;
    Application& screen = engine_.subsystem<Application>();
    frame.width = std::max(1, screen.screenWidth());
    frame.height = std::max(1, screen.screenHeight());
    const float aspect = float(frame.width) / float(frame.height);

    const RenderSettings& settings = engine_.renderSettings();
    frame.fog = {settings.fog(),        settings.fogMode(),          settings.fogColor(),
                 settings.fogDensity(), settings.fogStartDistance(), settings.fogEndDistance()};

    std::vector<Camera*> order = cameras_;
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    gatherLights(order.empty() ? nullptr : order.front());
    // A window showing only black deserves a word: once, until a camera turns up again.
    if (order.empty() && !backend_->headless() && !saidNoCamera_)
        engine_.log().warning("nothing to draw: the scene has no enabled Camera");
    saidNoCamera_ = order.empty();

    // Each pass reuses last frame's batch vectors, so a steady scene allocates nothing.
    frame.passes.resize(order.size());
    frame.drawCalls = 0;
    std::unordered_map<uint64_t, size_t> batchOf;
    for (size_t c = 0; c < order.size(); ++c) {
        const Camera& camera = *order[c];
        CameraPass& pass = frame.passes[c];
        pass.view = camera.viewMatrix();
        pass.projection = camera.projectionMatrix(aspect);
        pass.position = camera.transform().position();
        pass.clearColor = camera.clearColor;
        pass.clearColorBuffer = c == 0 || !camera.clearDepthOnly;
        for (DrawBatch& batch : pass.batches)
            batch.instances.clear();
        batchOf.clear();
        size_t used = 0;
        for (MeshRenderer* mesh : meshes_) {
            if (!camera.draws(mesh->gameObject().layer())) continue;
            uint64_t key =
                (uint64_t(uint32_t(mesh->meshIndex_)) << 32) | uint32_t(mesh->textureIndex_ + 1);
            auto [at, fresh] = batchOf.try_emplace(key, used);
            if (fresh) {
                if (used == pass.batches.size()) pass.batches.emplace_back();
                DrawBatch& batch = pass.batches[used++];
                batch.mesh = mesh->meshIndex_;
                batch.texture = mesh->textureIndex_;
                batch.castShadows = false;
            }
            DrawBatch& batch = pass.batches[at->second];
            batch.castShadows = batch.castShadows || mesh->castShadows;
            batch.instances.push_back({worldMatrix(mesh->transform()),
                                       toVector(mesh->isPlaceholder() ? kPlaceholder : mesh->color),
                                       toVector(mesh->emission)});
        }
        pass.batches.resize(used);
        frame.drawCalls += int(used);

        pass.quads.clear();
        const Vector3 right = camera.transform().right(), up = camera.transform().up();
        for (ParticleSystem* system : particles_) {
            if (!camera.draws(system->gameObject().layer())) continue;
            for (const ParticleSystem::Particle& p : system->particles())
                pass.quads.push_back({p.position,
                                      right * system->size,
                                      up * system->size,
                                      toVector(system->color),
                                      {-1, 0, 0, 0}});
        }
        for (TextMesh* text : texts_) {
            if (!camera.draws(text->gameObject().layer())) continue;
            const Transform& node = text->transform();
            const float h = text->characterSize, w = h * float(kFontCellWidth) / kFontCellHeight;
            const Vector3 across = node.right() * node.lossyScale().x * w;
            const Vector3 down = -node.up() * node.lossyScale().y * h;
            int lines = 1 + int(std::count(text->text.begin(), text->text.end(), '\n'));
            size_t lineStart = 0;
            for (int line = 0; line < lines; ++line) {
                size_t lineEnd = text->text.find('\n', lineStart);
                if (lineEnd == std::string::npos) lineEnd = text->text.size();
                const float count = float(lineEnd - lineStart);
                Vector3 start = node.position() - across * (count / 2 - 0.5f) +
                                down * (float(line) - float(lines - 1) / 2);
                for (size_t i = lineStart; i < lineEnd; ++i) {
                    unsigned char ch = static_cast<unsigned char>(text->text[i]);
                    if (ch == ' ') continue;
                    int glyph = (ch >= 32 && ch < 127 ? ch : '?') - 32;
                    const float u = float(glyph % kFontColumns) / kFontColumns;
                    const float v = float(glyph / kFontColumns) / kFontRows;
                    pass.quads.push_back({start + across * float(i - lineStart),
                                          across,
                                          -down,
                                          toVector(text->color),
                                          {u, v, u + 1.0f / kFontColumns, v + 1.0f / kFontRows}});
                }
                lineStart = lineEnd + 1;
            }
        }
        if (!pass.quads.empty()) ++frame.drawCalls;
    }

    // The sun's shadow: a square around where the first camera looks, seen along the light.
    if (frame.lights.sun && frame.lights.sunShadows && !order.empty()) {
        const Transform& eye = order.front()->transform();
        Vector3 centre = eye.position() + eye.forward() * (kShadowReach * 0.5f);
        Vector3 direction = glm::normalize(frame.lights.sunDirection);
        Vector3 up = std::abs(direction.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        glm::mat4 view = glm::lookAtLH(centre - direction * (kShadowReach * 2), centre, up);
        glm::mat4 projection = glm::orthoLH_NO(-kShadowReach, kShadowReach, -kShadowReach,
                                               kShadowReach, 0.1f, kShadowReach * 4);
        frame.shadowMatrix = projection * view;
        for (const DrawBatch& batch : frame.passes.front().batches)
            frame.drawCalls += batch.castShadows ? 1 : 0;
    } else {
        frame.lights.sunShadows = false;
    }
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
