// The frame the renderer hands its backend: the cameras in depth order, each with its batches
// and quads, the lights, the fog and the sun's shadow placement.

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/window/application.h"

namespace kestrel {
namespace {

constexpr Color kPlaceholder{1, 0, 1, 1};
// placeShadow also derives the light's distance (80) and far plane (160) from this, so changing it
// scales the whole shadow box and spreads the same map over more ground.
constexpr float kShadowReach = 40;  // half the side of the square the sun's shadow covers

// Reads right to left: scale, then rotation, then translation. Another order would stretch rotated
// objects along the world's axes.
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

// One quad per visible character, lines centred on the node and stacked downward.
void layoutText(const TextMesh& text, std::vector<QuadData>& quads) {
    const Transform& node = text.transform();
    // A character's height is characterSize; its width follows from the shape of a font cell, so
    // glyphs keep their proportions.
    const float h = text.characterSize, w = h * float(kFontCellWidth) / kFontCellHeight;
    const Vector3 across = node.right() * node.lossyScale().x * w;
    const Vector3 down = -node.up() * node.lossyScale().y * h;
    int lines = 1 + int(std::count(text.text.begin(), text.text.end(), '\n'));
    size_t lineStart = 0;
    for (int line = 0; line < lines; ++line) {
        size_t lineEnd = text.text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.text.size();
        const float count = float(lineEnd - lineStart);
        // Characters are placed by their centres. Three characters start one step left of the node
        // and land at -1, 0 and 1; two lines sit half a line above and half a line below it.
        Vector3 start = node.position() - across * (count / 2 - 0.5f) +
                        down * (float(line) - float(lines - 1) / 2);
        for (size_t i = lineStart; i < lineEnd; ++i) {
            unsigned char ch = static_cast<unsigned char>(text.text[i]);
            // A space adds no quad but still takes its width, because positions come from the
            // index i.
            if (ch == ' ') continue;
            // Glyphs are numbered from the space, so 'A' (65) is glyph 33. Bytes outside printable
            // ASCII show as '?', one for each byte of a UTF-8 sequence.
            int glyph = (ch >= 32 && ch < 127 ? ch : '?') - 32;
            const float u = float(glyph % kFontColumns) / kFontColumns;
            const float v = float(glyph / kFontColumns) / kFontRows;
            quads.push_back({start + across * float(i - lineStart),
                             across,
                             -down,
                             toVector(text.color),
                             {u, v, u + 1.0f / kFontColumns, v + 1.0f / kFontRows}});
        }
        // Steps over the newline. After the last line this is past the end of the text, but the
        // loop is over before it is used.
        lineStart = lineEnd + 1;
    }
}

}  // namespace

// Fills the lights shared by all passes of the frame. Point lights are ranked by distance from
// `main`, or from the origin when there is no camera.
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
    // Stable, so lights at equal distances keep their order and the choice at the limit does not
    // flicker from frame to frame.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The backend copies these into arrays of exactly kMaxPointLights without checking again, so
    // the limit must hold here.
    for (size_t i = 0; i < points.size() && i < size_t(RenderBackend::kMaxPointLights); ++i)
        lights.points.push_back(points[i].second);
}

void Renderer::buildFrame() {
    Frame& frame = *frame_;
    Application& screen = engine_.subsystem<Application>();
    // At least 1 each way, so a window of zero height cannot make the aspect a division by zero.
    frame.width = std::max(1, screen.screenWidth());
    frame.height = std::max(1, screen.screenHeight());
    const float aspect = float(frame.width) / float(frame.height);
    frame.shadowMapSize = quality_.shadowMapSize;
    frame.resolutionScale = quality_.resolutionScale;

    const RenderSettings& settings = engine_.subsystem<RenderSettings>();
    frame.fog = {settings.fog(),        settings.fogMode(),          settings.fogColor(),
                 settings.fogDensity(), settings.fogStartDistance(), settings.fogEndDistance()};

    // Sorts a copy: cameras_ keeps its own order, which also decides between cameras of equal
    // depth.
    std::vector<Camera*> order = cameras_;
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    gatherLights(order.empty() ? nullptr : order.front());
    // A window showing only black deserves a word: once, until a camera turns up again.
    if (!order.empty())
        saidNoCamera_.reset();
    else if (!backend_->headless())
        saidNoCamera_.warning(engine_.log(), "nothing to draw: the scene has no enabled Camera");

    // Each pass reuses last frame's vectors, so a steady scene allocates nothing.
    frame.passes.resize(order.size());
    frame.drawCalls = 0;
    for (size_t c = 0; c < order.size(); ++c) {
        const Camera& camera = *order[c];
        CameraPass& pass = frame.passes[c];
        pass.view = camera.viewMatrix();
        pass.projection = camera.projectionMatrix(aspect);
        pass.position = camera.transform().position();
        pass.clearColor = camera.clearColor;
        // The first pass clears colour even with clearDepthOnly set, since no earlier camera has
        // drawn anything to keep.
        pass.clearColorBuffer = c == 0 || !camera.clearDepthOnly;
        gatherBatches(camera, pass);
        gatherQuads(camera, pass);
        frame.drawCalls += int(pass.batches.size()) + (pass.quads.empty() ? 0 : 1);
    }
    // Comes after the loop because placeShadow counts the first pass's batches. Without a sun or
    // camera the flag is turned off, so the backend does not use an old shadow matrix.
    if (frame.lights.sun && frame.lights.sunShadows && !order.empty())
        placeShadow(order.front()->transform());
    else
        frame.lights.sunShadows = false;
}

// Groups visible meshes that share mesh, texture and culling into one instanced draw each: 500
// equal crates cost one call, not 500.
void Renderer::gatherBatches(const Camera& camera, CameraPass& pass) {
    for (DrawBatch& batch : pass.batches)
        batch.instances.clear();
    batchOf_.clear();
    size_t used = 0;
    for (MeshRenderer* mesh : meshes_) {
        if (!camera.draws(mesh->gameObject().layer())) continue;
        const glm::mat4 model = worldMatrix(mesh->transform());
        // A negative scale turns the triangles inside out: such an object shows both faces.
        const bool cull =
            meshClosed_[size_t(mesh->meshIndex_)] && glm::determinant(glm::mat3(model)) > 0;
        // Packs three values without overlap: mesh from bit 33, culling in bit 32, texture in the
        // low 32. The +1 turns a texture index of -1 into 0, so it cannot spill into the upper
        // bits.
        uint64_t key = (uint64_t(uint32_t(mesh->meshIndex_)) << 33) | (uint64_t(cull) << 32) |
                       uint32_t(mesh->textureIndex_ + 1);
        auto [at, fresh] = batchOf_.try_emplace(key, used);
        if (fresh) {
            if (used == pass.batches.size()) pass.batches.emplace_back();
            DrawBatch& batch = pass.batches[used++];
            // Each field is set again because the batch may be left over from last frame with
            // another mesh.
            batch.mesh = mesh->meshIndex_;
            batch.texture = mesh->textureIndex_;
            batch.castShadows = false;
            batch.cullBackFaces = cull;
        }
        DrawBatch& batch = pass.batches[at->second];
        batch.castShadows = batch.castShadows || mesh->castShadows;
        batch.instances.push_back({model,
                                   toVector(mesh->isPlaceholder() ? kPlaceholder : mesh->color),
                                   toVector(mesh->emission)});
    }
    // Drops last frame's surplus batches, which would otherwise count as draw calls with no
    // instances.
    pass.batches.resize(used);
}

void Renderer::gatherQuads(const Camera& camera, CameraPass& pass) {
    pass.quads.clear();
    // Particles are spanned by this camera's own axes so that they face it, which is why quads are
    // rebuilt for each pass.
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
        layoutText(*text, pass.quads);
    }
}

// The sun's shadow: a square around where the first camera looks, seen along the light.
void Renderer::placeShadow(const Transform& eye) {
    Frame& frame = *frame_;
    // The centre lies 20 units ahead of the eye. With the sun overhead and a level view along an
    // axis of the square, shadows reach from 20 units behind the camera to 60 in front.
    Vector3 centre = eye.position() + eye.forward() * (kShadowReach * 0.5f);
    Vector3 direction = glm::normalize(frame.lights.sunDirection);
    // lookAt needs an up that is not parallel to the view; under a nearly vertical sun, y would
    // give a degenerate matrix.
    Vector3 up = std::abs(direction.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    glm::mat4 view = glm::lookAtLH(centre - direction * (kShadowReach * 2), centre, up);
    glm::mat4 projection = glm::orthoLH_NO(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach,
                                           0.1f, kShadowReach * 4);
    frame.shadowMatrix = projection * view;
    // Each casting batch of the first pass is drawn once more into the shadow map, hence the extra
    // calls.
    for (const DrawBatch& batch : frame.passes.front().batches)
        frame.drawCalls += batch.castShadows ? 1 : 0;
}

}  // namespace kestrel
