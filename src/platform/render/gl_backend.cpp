// The GL backend: draws a frame into the current context, OpenGL ES 3.0 or desktop GL 3.3 core
// with the same shaders. The game's space is left-handed; the camera matrices the renderer
// hands over already map +z forward into GL's clip space, so nothing else here converts: a face
// wound counter-clockwise seen from outside is GL's front face, and batches of closed meshes cull
// the back ones (the shadow map keeps both, so thin and open casters still cast).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/render_backend.h"

namespace kestrel {
namespace {

struct GlMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

// glGetString gives null when it fails, for example with no current context; makeGlBackend relies
// on that arriving here as an empty string.
std::string glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Owns the GL objects it creates, so the same context must be current for each call, the
// destructor included. init comes first, then meshes and textures, whose order of adding gives the
// indices batches use. draw comes before draw2D and readPixels, which work with the size it
// stored.
class GlBackend final : public RenderBackend {
public:
    explicit GlBackend(bool es) : es_(es) {}

    // Also runs after an init that stopped half way: GL ignores the name 0 in these deletes, so
    // objects never made need no test.
    ~GlBackend() override {
        for (GlMesh& mesh : meshes_) {
            glDeleteVertexArrays(1, &mesh.vao);
            glDeleteBuffers(1, &mesh.vertices);
            glDeleteBuffers(1, &mesh.indices);
        }
        if (!textures_.empty()) glDeleteTextures(GLsizei(textures_.size()), textures_.data());
        glDeleteVertexArrays(1, &quadVao_);
        glDeleteVertexArrays(1, &screenVao_);
        GLuint buffers[] = {instanceBuffer_, quadCorners_, quadBuffer_, screenBuffer_};
        glDeleteBuffers(4, buffers);
        glDeleteFramebuffers(1, &shadowFramebuffer_);
        glDeleteTextures(1, &shadowMap_);
        dropScaledTarget();
        for (GLuint program : {lit_, shadow_, quad_, screen_})
            glDeleteProgram(program);
    }

    bool init(Log& log) {
        // The chain stops at the first program that fails, so only that one is logged.
        if (!(lit_ = program("lit", gl_shaders::kLitVertex, gl_shaders::kLitFragment, log)) ||
            !(shadow_ =
                  program("shadow", gl_shaders::kShadowVertex, gl_shaders::kShadowFragment, log)) ||
            !(quad_ = program("quad", gl_shaders::kQuadVertex, gl_shaders::kQuadFragment, log)) ||
            !(screen_ = program("2D", gl_shaders::kScreenVertex, gl_shaders::kScreenFragment, log)))
            return false;
        // Must exist before the first addMesh, which ties each mesh's vertex array to this buffer.
        glGenBuffers(1, &instanceBuffer_);
        makeQuad();
        makeScreenBuffer();
        makeShadowMap(shadowSize_);
        // GL keeps an error until it is read, so one check here covers the setup calls above.
        if (GLenum error = glGetError(); error != GL_NO_ERROR) {
            log.warning("GL renderer: setting up failed with GL error " + std::to_string(error) +
                        "; running headless");
            return false;
        }
        return true;
    }

    bool headless() const override { return false; }
    std::string description() const override {
        return glText(GL_VERSION) + " (" + glText(GL_RENDERER) + ")";
    }

    void addMesh(const MeshData& data) override {
        GlMesh mesh;
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        // Locations 0 to 3 advance per vertex, 4 to 9 per instance. The numbers are the contract
        // with the lit and shadow shaders.
        attribute(0, 3, sizeof(Vertex), offsetof(Vertex, position), 0);
        attribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal), 0);
        attribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv), 0);
        attribute(3, 4, sizeof(Vertex), offsetof(Vertex, color), 0);
        // An attribute remembers the buffer bound when it is set up, so from here on the
        // attributes read the shared instance buffer. uploadInstances can then refill it without
        // touching any vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // A matrix attribute takes one location per column: 4 to 7, each one Vector4 further on.
        // This needs the matrix to stay the first member of InstanceData.
        for (GLuint column = 0; column < 4; ++column)
            attribute(4 + column, 4, sizeof(InstanceData), column * sizeof(Vector4), 1);
        attribute(8, 4, sizeof(InstanceData), offsetof(InstanceData, color), 1);
        attribute(9, 4, sizeof(InstanceData), offsetof(InstanceData, emission), 1);
        glGenBuffers(1, &mesh.indices);
        // The index buffer binding is stored in the vertex array, so it has to be made while that
        // array is still bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        mesh.indexCount = GLsizei(data.indices.size());
        glBindVertexArray(0);
        meshes_.push_back(mesh);
    }

    bool addTexture(int width, int height, const std::vector<uint8_t>& rgba, Sampling sampling,
                    std::string& error) override {
        while (glGetError() != GL_NO_ERROR) {
        }  // an earlier call's error is not this upload's
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        if (GLenum failed = glGetError(); failed != GL_NO_ERROR) {
            error = "the GPU refused the " + std::to_string(width) + " x " +
                    std::to_string(height) + " texture (GL error " + std::to_string(failed) + ")";
            // A refused texture still takes its slot, so the textures added later keep the indices
            // expected for them.
            textures_.push_back(texture);
            return false;
        }
        // Mipmapped textures also repeat, while the other kinds clamp to the edge so that opposite
        // borders do not bleed into each other.
        const bool mipmapped = sampling == Sampling::Mipmapped;
        const GLint magnify = sampling == Sampling::Sharp ? GL_NEAREST : GL_LINEAR;
        if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
        // Has to be set even without mipmaps: GL's default filter expects a full chain, and a
        // texture lacking one is incomplete and does not sample its picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        mipmapped ? GL_LINEAR_MIPMAP_LINEAR : magnify);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mipmapped ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mipmapped ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        textures_.push_back(texture);
        return true;
    }

    int maxTextureSize() const override {
        // Stays 0 if the query fails, which selects the fallback below.
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        return size > 0 ? int(size) : 2048;  // 2048: what every GL ES 3.0 device takes
    }

    // Draws the shadow map first because the first pass samples it, then the cameras in order,
    // then copies a scaled picture to the window. It leaves framebuffer 0 bound for draw2D and
    // readPixels.
    void draw(const Frame& frame) override {
        width_ = frame.width;
        height_ = frame.height;
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        const bool shadows = frame.lights.sunShadows && !frame.passes.empty();
        if (shadows) {
            // The map is made again only when the quality setting asks for another size; the old
            // objects are deleted first because makeShadowMap overwrites their names.
            if (frame.shadowMapSize != shadowSize_) {
                glDeleteFramebuffers(1, &shadowFramebuffer_);
                glDeleteTextures(1, &shadowMap_);
                makeShadowMap(frame.shadowMapSize);
            }
            drawShadowMap(frame);
        }
        // At a lower resolution the cameras draw into a smaller picture, scaled up at the end.
        const int viewWidth = std::max(1, int(float(frame.width) * frame.resolutionScale));
        // Fractions are cut off and the result is at least 1: a height of 721 at scale 0.5 gives
        // 360.
        const int viewHeight = std::max(1, int(float(frame.height) * frame.resolutionScale));
        // Compares sizes rather than the factor, so a scale that changes nothing after rounding
        // draws straight to the window.
        const bool scaled = viewWidth != frame.width || viewHeight != frame.height;
        if (scaled) bindScaledTarget(viewWidth, viewHeight);
        // Needed in either case, since drawShadowMap leaves the viewport at the size of its map.
        glViewport(0, 0, viewWidth, viewHeight);
        // With no camera nothing else would clear the window, and its old contents could stay
        // visible.
        if (frame.passes.empty()) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        for (size_t p = 0; p < frame.passes.size(); ++p) {
            const CameraPass& pass = frame.passes[p];
            // glClear obeys the depth mask, so with writes off the depth buffer would keep the
            // previous contents.
            glDepthMask(GL_TRUE);
            if (pass.clearColorBuffer) {
                glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            const glm::mat4 viewProjection = pass.projection * pass.view;
            // The shadow map holds the first pass's casters and is placed around its camera, so
            // later passes go without it.
            drawBatches(frame, pass, viewProjection, shadows && p == 0);
            // Quads come after the solid batches because they blend with what is already there and
            // test against its depth.
            drawQuads(frame, pass, viewProjection);
        }
        if (scaled) {
            // Only colour is copied; the window's depth buffer gets nothing, which draw2D does not
            // mind as it draws without a depth test.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledFramebuffer_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, viewWidth, viewHeight, 0, 0, frame.width, frame.height,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
            // GL_FRAMEBUFFER binds both the read and the draw side, so readPixels reads the window
            // and not the smaller picture.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }

    // Draws the overlay at full window size after the scaled picture is in place, so it stays
    // sharp at a low resolution scale. Without a depth test, later batches cover earlier ones.
    void draw2D(const Pass2D& overlay) override {
        if (overlay.batches.empty() || width_ <= 0 || height_ <= 0) return;
        glViewport(0, 0, width_, height_);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // Alpha gets its own factors so that an opaque picture stays opaque: 0.5 over 1 gives 0.5
        // + 1 x 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(screen_);
        glUniform2f(glGetUniformLocation(screen_, "uScreen"), float(width_), float(height_));
        glUniform1i(glGetUniformLocation(screen_, "uTexture"), 0);
        const GLint hasTexture = glGetUniformLocation(screen_, "uHasTexture");
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(screenVao_);
        glBindBuffer(GL_ARRAY_BUFFER, screenBuffer_);
        // The overlay's vertices go up in one piece; each batch then draws its range of them.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlay.vertices.size() * sizeof(DrawVertex2D)),
                     overlay.vertices.data(), GL_STREAM_DRAW);
        for (const Batch2D& batch : overlay.batches) {
            if (batch.vertexCount == 0) continue;
            // An index that is negative or past the end draws untextured instead of reading
            // outside textures_.
            const bool textured = batch.texture >= 0 && size_t(batch.texture) < textures_.size();
            glUniform1i(hasTexture, textured ? 1 : 0);
            if (textured) glBindTexture(GL_TEXTURE_2D, textures_[size_t(batch.texture)]);
            glDrawArrays(GL_TRIANGLES, GLint(batch.firstVertex), GLsizei(batch.vertexCount));
        }
        // Puts back what draw2D changed, so that later drawing starts with depth writes and
        // testing on and blending off.
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }

    // Returns the framebuffer as tightly packed RGBA, top row first. Call it after draw, and after
    // draw2D if the overlay should be in the picture.
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba,
                    std::string& why) override {
        if (width_ <= 0 || height_ <= 0) {
            why = "the GL renderer has drawn no frame yet";
            return false;
        }
        while (glGetError() != GL_NO_ERROR) {
        }  // the frame's own errors are not the read's
        width = width_;
        height = height_;
        std::vector<uint8_t> rows(size_t(width * height * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // GL's rows run from the bottom; a picture's from the top.
        rgba.resize(rows.size());
        const size_t stride = size_t(width * 4);
        // Turns the rows over: with a height of 3, output row 0 comes from GL's row 2, and row 2
        // from row 0.
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgba[size_t(y) * stride], &rows[size_t(height - 1 - y) * stride], stride);
        if (GLenum failed = glGetError(); failed != GL_NO_ERROR) {
            why = "reading the picture back failed with GL error " + std::to_string(failed);
            return false;
        }
        return true;
    }

private:
    // Describes one float attribute of the vertex array and array buffer bound at the moment, so
    // both must be bound first. A divisor of 0 advances per vertex, 1 per instance; the pointer
    // argument is a byte offset into the buffer.
    static void attribute(GLuint index, GLint size, size_t stride, size_t offset, GLuint divisor) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(index, divisor);
    }

    // Builds one program, or logs why it could not and returns 0, the value init tests for.
    GLuint program(const char* what, const char* vertex, const char* fragment, Log& log) {
        std::string error;
        GLuint made = buildGlProgram(es_, vertex, fragment, error);
        if (!made)
            log.warning(std::string("GL renderer: the ") + what + " " + error +
                        "; running headless");
        return made;
    }

    void makeQuad() {
        // Corners in triangle strip order, so four points make the two triangles. They lie at half
        // a unit because a quad's right and up are full side lengths.
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        glGenVertexArrays(1, &quadVao_);
        glBindVertexArray(quadVao_);
        glGenBuffers(1, &quadCorners_);
        glBindBuffer(GL_ARRAY_BUFFER, quadCorners_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        attribute(0, 2, 2 * sizeof(float), 0, 0);
        glGenBuffers(1, &quadBuffer_);
        // Switches the source buffer: the corners are shared by all quads, while the attributes
        // that follow advance once per quad.
        glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
        attribute(1, 3, sizeof(QuadData), offsetof(QuadData, center), 1);
        attribute(2, 3, sizeof(QuadData), offsetof(QuadData, right), 1);
        attribute(3, 3, sizeof(QuadData), offsetof(QuadData, up), 1);
        attribute(4, 4, sizeof(QuadData), offsetof(QuadData, color), 1);
        attribute(5, 4, sizeof(QuadData), offsetof(QuadData, uv), 1);
        glBindVertexArray(0);
    }

    // Only the layout is set up here; draw2D supplies the vertices, each with its own position, uv
    // and colour.
    void makeScreenBuffer() {
        glGenVertexArrays(1, &screenVao_);
        glBindVertexArray(screenVao_);
        glGenBuffers(1, &screenBuffer_);
        glBindBuffer(GL_ARRAY_BUFFER, screenBuffer_);
        attribute(0, 2, sizeof(DrawVertex2D), offsetof(DrawVertex2D, position), 0);
        attribute(1, 2, sizeof(DrawVertex2D), offsetof(DrawVertex2D, uv), 0);
        attribute(2, 4, sizeof(DrawVertex2D), offsetof(DrawVertex2D, color), 0);
        glBindVertexArray(0);
    }

    // The smaller picture the cameras draw into, made again when its size changes.
    void bindScaledTarget(int width, int height) {
        if (width != scaledWidth_ || height != scaledHeight_) {
            dropScaledTarget();
            // Colour first, depth second. Renderbuffers are enough because the picture is only
            // copied by a blit, never sampled by a shader.
            glGenRenderbuffers(2, scaledBuffers_);
            glBindRenderbuffer(GL_RENDERBUFFER, scaledBuffers_[0]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
            glBindRenderbuffer(GL_RENDERBUFFER, scaledBuffers_[1]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glGenFramebuffers(1, &scaledFramebuffer_);
            glBindFramebuffer(GL_FRAMEBUFFER, scaledFramebuffer_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      scaledBuffers_[0]);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      scaledBuffers_[1]);
            scaledWidth_ = width;
            scaledHeight_ = height;
        }
        // Bound even when the size is unchanged, because draw ends each scaled frame on
        // framebuffer 0.
        glBindFramebuffer(GL_FRAMEBUFFER, scaledFramebuffer_);
    }

    // Framebuffer 0 means there is no target, so a second call does nothing. Resetting the size
    // makes bindScaledTarget build a new one.
    void dropScaledTarget() {
        if (!scaledFramebuffer_) return;
        glDeleteFramebuffers(1, &scaledFramebuffer_);
        glDeleteRenderbuffers(2, scaledBuffers_);
        scaledFramebuffer_ = 0;
        scaledWidth_ = scaledHeight_ = 0;
    }

    // Overwrites the stored names without deleting them, so a caller that replaces a map must
    // delete the old one first.
    void makeShadowMap(int size) {
        shadowSize_ = size;
        glGenTextures(1, &shadowMap_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Together with the compare mode below, linear filtering lets GL blend the comparisons of
        // neighbouring texels, which softens shadow edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling returns the result of comparing a given depth with the stored one, not the
        // depth itself, so the shader must read the map through a shadow sampler.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        // The framebuffer has depth only, so colour output and reading are turned off; desktop GL
        // can otherwise treat it as incomplete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // All batches share this buffer, so it must be filled right before each draw. glBufferData
    // replaces the whole store, and draws already issued still use the old data.
    void uploadInstances(const DrawBatch& batch) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.instances.size() * sizeof(InstanceData)),
                     batch.instances.data(), GL_STREAM_DRAW);
    }

    void drawShadowMap(const Frame& frame) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glViewport(0, 0, shadowSize_, shadowSize_);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Pushes the stored depth slightly away from the light, more on steep faces, so that lit
        // surfaces do not shadow themselves in stripes.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2, 4);
        glUseProgram(shadow_);
        glUniformMatrix4fv(glGetUniformLocation(shadow_, "uShadowMatrix"), 1, GL_FALSE,
                           glm::value_ptr(frame.shadowMatrix));
        for (const DrawBatch& batch : frame.passes.front().batches) {
            if (!batch.castShadows) continue;
            uploadInstances(batch);
            const GlMesh& mesh = meshes_[size_t(batch.mesh)];
            glBindVertexArray(mesh.vao);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    GLsizei(batch.instances.size()));
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // glUniform calls act on the program in use, so `program` must already be current; the
    // parameter only serves to look up locations.
    void fogUniforms(GLuint program, const Frame& frame, const CameraPass& pass) {
        const FrameFog& fog = frame.fog;
        // The shaders get fog as a number: 0 off, 1 linear, 2 exponential, 3 for the remaining
        // mode.
        int mode = !fog.on                            ? 0
                   : fog.mode == FogMode::Linear      ? 1
                   : fog.mode == FogMode::Exponential ? 2
                                                      : 3;
        glUniform1i(glGetUniformLocation(program, "uFogMode"), mode);
        glUniform3f(glGetUniformLocation(program, "uFogColor"), fog.color.r, fog.color.g,
                    fog.color.b);
        glUniform3f(glGetUniformLocation(program, "uFogParams"), fog.start, fog.end, fog.density);
        glUniform3fv(glGetUniformLocation(program, "uCameraPosition"), 1,
                     glm::value_ptr(pass.position));
    }

    // Sets the uniforms shared by the pass once, then draws each batch with one instanced call.
    // `shadows` says whether this pass samples the shadow map.
    void drawBatches(const Frame& frame, const CameraPass& pass, const glm::mat4& viewProjection,
                     bool shadows) {
        glUseProgram(lit_);
        auto at = [&](const char* name) { return glGetUniformLocation(lit_, name); };
        glUniformMatrix4fv(at("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniformMatrix4fv(at("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(frame.shadowMatrix));
        const FrameLights& lights = frame.lights;
        // Without a sun its colour is black, so the shader needs no separate switch for it.
        Vector3 sun = lights.sun ? lights.sunColor : Vector3(0);
        glUniform3fv(at("uSunDirection"), 1, glm::value_ptr(lights.sunDirection));
        glUniform3fv(at("uSunColor"), 1, glm::value_ptr(sun));
        glUniform3fv(at("uAmbient"), 1, glm::value_ptr(lights.ambient));
        // Fixed size and zero filled: the whole arrays are sent and uPointCount tells how many
        // entries count. The loop relies on gatherLights keeping the list within kMaxPointLights.
        std::array<Vector4, kMaxPointLights> positions{};
        std::array<Vector3, kMaxPointLights> colors{};
        for (size_t i = 0; i < lights.points.size(); ++i) {
            // The light's range travels in w.
            positions[i] = Vector4(lights.points[i].position, lights.points[i].range);
            colors[i] = lights.points[i].color;
        }
        glUniform1i(at("uPointCount"), GLint(lights.points.size()));
        glUniform4fv(at("uPointPosition"), kMaxPointLights, glm::value_ptr(positions[0]));
        glUniform3fv(at("uPointColor"), kMaxPointLights, glm::value_ptr(colors[0]));
        fogUniforms(lit_, frame, pass);
        glUniform1i(at("uHasShadow"), shadows ? 1 : 0);
        glUniform1f(at("uShadowStrength"), lights.shadowStrength);
        // The width of one map texel in texture coordinates, 1/2048 for a map of 2048.
        glUniform1f(at("uShadowTexel"), 1.0f / float(shadowSize_));
        glUniform1i(at("uTexture"), 0);
        glUniform1i(at("uShadowMap"), 1);
        // The map is bound only for the pass that samples it.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_ : 0);
        // Back to unit 0 before the loop, as the texture binds there and in drawQuads go to the
        // active unit.
        glActiveTexture(GL_TEXTURE0);
        const GLint hasTexture = at("uHasTexture");
        glCullFace(GL_BACK);
        for (const DrawBatch& batch : pass.batches) {
            if (batch.cullBackFaces)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            glUniform1i(hasTexture, batch.texture >= 0 ? 1 : 0);
            if (batch.texture >= 0) glBindTexture(GL_TEXTURE_2D, textures_[size_t(batch.texture)]);
            uploadInstances(batch);
            const GlMesh& mesh = meshes_[size_t(batch.mesh)];
            glBindVertexArray(mesh.vao);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    GLsizei(batch.instances.size()));
        }
        // Quads are drawn next and may be seen from behind, such as 3D text, so culling must not
        // stay on.
        glDisable(GL_CULL_FACE);
        glBindVertexArray(0);
    }

    // Draws particles and text as one instanced call. Depth testing stays on, so walls hide them,
    // but depth writes are off, so a transparent quad does not block those drawn after it.
    void drawQuads(const Frame& frame, const CameraPass& pass, const glm::mat4& viewProjection) {
        if (pass.quads.empty()) return;
        glUseProgram(quad_);
        glUniformMatrix4fv(glGetUniformLocation(quad_, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        fogUniforms(quad_, frame, pass);
        glUniform1i(glGetUniformLocation(quad_, "uFont"), 0);
        // Requires at least one texture to have been added before any quads are drawn.
        glBindTexture(GL_TEXTURE_2D, textures_.front());  // the font is the first texture
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pass.quads.size() * sizeof(QuadData)),
                     pass.quads.data(), GL_STREAM_DRAW);
        glBindVertexArray(quadVao_);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(pass.quads.size()));
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    bool es_;
    GLuint lit_ = 0, shadow_ = 0, quad_ = 0, screen_ = 0;
    GLuint instanceBuffer_ = 0, quadVao_ = 0, quadCorners_ = 0, quadBuffer_ = 0;
    GLuint screenVao_ = 0, screenBuffer_ = 0;
    GLuint shadowMap_ = 0, shadowFramebuffer_ = 0;
    // The size of the map as it exists now; draw compares it with each frame's wish.
    int shadowSize_ = 2048;
    GLuint scaledFramebuffer_ = 0, scaledBuffers_[2] = {0, 0};
    int scaledWidth_ = 0, scaledHeight_ = 0;
    std::vector<GlMesh> meshes_;
    std::vector<GLuint> textures_;
    // Zero until the first draw, which is how draw2D and readPixels know there is no frame yet.
    int width_ = 0, height_ = 0;
};

}  // namespace

// Returns null, after a warning, when GL cannot be used, and the caller is expected to go on
// headless. It needs a current context.
std::unique_ptr<RenderBackend> makeGlBackend(Log& log) {
    if (glText(GL_VERSION).empty()) {
        log.warning("GL renderer: there is no current GL context; running headless");
        return nullptr;
    }
    auto backend = std::make_unique<GlBackend>(contextIsEs());
    // Returning here destroys the half-built backend, and its destructor frees what init had made.
    if (!backend->init(log)) return nullptr;
    return backend;
}

}  // namespace kestrel
