// The GL renderer against a bare GL loop: 1,000 instanced cubes drawn with the same shader in
// the same context, each frame finished (glFinish) so the GPU's work is inside the time. The
// renderer's frame is a whole engine frame: gathering the mesh renderers, their world matrices
// and the lights, batching, and the draw. Also the Showcase's frame and its draw calls.
// Without a display the context is SDL's offscreen one (EGL), as in CI.

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <sstream>
#include <string>

#include "bench/ratios.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/profile/profile_store.h"
#include "platform/render/camera.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/mesh_data.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/window/application.h"
#include "platform/window/window.h"

namespace kestrel {
namespace {

// kSide is cubed wherever cubes are counted, so the scene text and the bare loop both hold 10 * 10
// * 10 = 1,000 cubes; the ratio goal's label spells that number out.
constexpr int kWidth = 1280, kHeight = 720, kSide = 10;  // 10 x 10 x 10 cubes

// Opened on the first call and shared by the benchmarks here. A failed open is kept as null, so
// later calls skip at once without trying again.
Window* benchWindow() {
    static std::unique_ptr<Window> window = [] {
        // The final 0 keeps a driver already set in the environment. The variable has to be in
        // place before Window::open, since SDL reads it when its video starts.
        if (!Window::displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        std::string why;
        std::unique_ptr<Window> made = Window::open(settings, why);
        if (!made) std::fprintf(stderr, "render benchmarks skipped: %s\n", why.c_str());
        return made;
    }();
    return window.get();
}

// The decimal digits of i pick the cell: ones for x, tens for y, hundreds for z. Cube 234 lies at
// x = (4 - 5) * 1.6 = -1.6, y = 3 * 1.6 = 4.8, z = 8 + 2 * 1.6 = 11.2.
Vector3 cubePosition(int i) {
    return {float(i % kSide - kSide / 2) * 1.6f, float(i / kSide % kSide) * 1.6f,
            8 + float(i / (kSide * kSide)) * 1.6f};
}

std::string cubeScene() {
    std::ostringstream json;
    json << R"({"name": "Cubes", "objects": [)"
         << R"({"name": "Camera", "position": [0, 7, -14], "rotation": [15, 0, 0],)"
         << R"( "components": [{"type": "Camera"}]},)"
         << R"({"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light",)"
         << R"( "fields": {"type": "directional"}}]})";
    // The camera and the sun are already in the list, so each cube can open with a comma without a
    // test for the first entry.
    for (int i = 0; i < kSide * kSide * kSide; ++i) {
        Vector3 p = cubePosition(i);
        json << R"(, {"name": "C)" << i << R"(", "position": [)" << p.x << ", " << p.y << ", "
             << p.z << R"(], "components": [{"type": "MeshRenderer", "fields": {"color": [0.8, )"
             << (i % 7) / 7.0 << R"(, 0.3, 1]}}]})";
    }
    json << "]}";
    return json.str();
}

// Callers check benchWindow() first, so the window exists by the time an engine with real devices
// is made. The screen gets the size that the bare loop uses for its viewport.
std::unique_ptr<Engine> glEngine() {
    EngineOptions options;
    options.devices = Devices::Real;
    options.echoLog = false;
    auto engine = std::make_unique<Engine>(options);
    engine->subsystem<Application>().setScreen(kWidth, kHeight);
    return engine;
}

void BM_RendererInstancedCubes(benchmark::State& state) {
    if (!benchWindow()) return state.SkipWithError("no GL context");
    std::unique_ptr<Engine> engine = glEngine();
    if (!engine->openSceneText(cubeScene(), "cubes").ok()) return state.SkipWithError("scene");
    Renderer& renderer = engine->subsystem<Renderer>();
    for (auto _ : state) {
        engine->runFrame();
        glFinish();
    }
    state.counters["drawCalls"] = renderer.drawCalls();
    state.SetLabel(renderer.description());
}
BENCHMARK(BM_RendererInstancedCubes)->Unit(benchmark::kMillisecond);

// Shader, buffers and uniforms are set up before the loop and so are not timed; an iteration is
// left with the clear, the instance upload, the draw and the wait for the GPU.
void BM_BareGlInstancedCubes(benchmark::State& state) {
    if (!benchWindow()) return state.SkipWithError("no GL context");
    std::string error;
    GLuint program =
        buildGlProgram(contextIsEs(), gl_shaders::kLitVertex, gl_shaders::kLitFragment, error);
    if (!program) return state.SkipWithError(error.c_str());
    MeshData box;
    makePrimitive("box", box);
    GLuint vao = 0, buffers[3] = {};
    glGenVertexArrays(1, &vao);
    glGenBuffers(3, buffers);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(box.vertices.size() * sizeof(Vertex)),
                 box.vertices.data(), GL_STATIC_DRAW);
    // The bound GL_ARRAY_BUFFER is captured by each glVertexAttribPointer call, and the pointer is
    // then a byte offset into it, hence the cast. Divisor 0 steps the attribute per vertex, 1 per
    // instance.
    auto attribute = [](GLuint index, GLint size, size_t stride, size_t offset, GLuint divisor) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(index, divisor);
    };
    attribute(0, 3, sizeof(Vertex), offsetof(Vertex, position), 0);
    attribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal), 0);
    attribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv), 0);
    attribute(3, 4, sizeof(Vertex), offsetof(Vertex, color), 0);
    // From here the attributes read the instance buffer. It has no storage yet: only its name is
    // recorded, and the loop fills it before the draw.
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    // A mat4 attribute takes four locations, one for each column: column 2 goes to location 6 at 2
    // * sizeof(Vector4). This relies on the matrix being the first member of InstanceData.
    for (GLuint column = 0; column < 4; ++column)
        attribute(4 + column, 4, sizeof(InstanceData), column * sizeof(Vector4), 1);
    attribute(8, 4, sizeof(InstanceData), offsetof(InstanceData, color), 1);
    attribute(9, 4, sizeof(InstanceData), offsetof(InstanceData, emission), 1);
    // The index buffer binding is part of the vertex array's state, so the loop draws with it
    // without binding it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(box.indices.size() * sizeof(uint32_t)),
                 box.indices.data(), GL_STATIC_DRAW);
    std::vector<InstanceData> cubes;
    for (int i = 0; i < kSide * kSide * kSide; ++i)
        cubes.push_back({glm::translate(glm::mat4(1), cubePosition(i)),
                         {0.8f, float(i % 7) / 7, 0.3f, 1},
                         {0, 0, 0, 1}});
    // The camera of the renderer's scene, the same sun.
    glm::mat4 world = glm::translate(glm::mat4(1), Vector3(0, 7, -14)) *
                      glm::mat4_cast(math::fromEuler(15, 0, 0));
    // The view matrix is the inverse of the camera's world matrix. LH_NO means that the view looks
    // along +z, where the cubes are, with depth from -1 to 1 as GL clips by default.
    glm::mat4 viewProjection =
        glm::perspectiveLH_NO(glm::radians(60.0f), float(kWidth) / kHeight, 0.3f, 1000.0f) *
        glm::inverse(world);
    Vector3 sun = math::fromEuler(50, -30, 0) * Vector3(0, 0, 1);
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(glGetUniformLocation(program, "uSunDirection"), 1, glm::value_ptr(sun));
    glUniform3f(glGetUniformLocation(program, "uSunColor"), 1, 1, 1);
    glUniform3f(glGetUniformLocation(program, "uAmbient"), 0.3f, 0.3f, 0.35f);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        glClearColor(0.19f, 0.3f, 0.47f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cubes.size() * sizeof(InstanceData)), cubes.data(),
                     GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(box.indices.size()), GL_UNSIGNED_INT, nullptr,
                                GLsizei(cubes.size()));
        glFinish();
    }
    // The context outlives this benchmark, so its objects are deleted here. The program is still
    // in use, and GL keeps it until it no longer is.
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(3, buffers);
    glDeleteProgram(program);
}
BENCHMARK(BM_BareGlInstancedCubes)->Unit(benchmark::kMillisecond);

// The menu's garage as a player coming back from a mission sees it: the gun turning on its stand
// under the garage's panel, measured beside the Showcase frame below.
void BM_GarageFrame(benchmark::State& state) {
    if (!benchWindow()) return state.SkipWithError("no GL context");
    std::unique_ptr<Engine> engine = glEngine();
    engine->makeCurrent();
    engine->profile().setInt("nextlevelplay", 1);  // the menu opens on the garage
    if (!engine->openScene("MainMenu").ok()) return state.SkipWithError("no MainMenu scene");
    Renderer& renderer = engine->subsystem<Renderer>();
    engine->runFrames(3);  // the menu's start, and the shaders and sprites made on first use
    for (auto _ : state) {
        engine->runFrame();
        glFinish();
    }
    state.counters["drawCalls"] = renderer.drawCalls();
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMillisecond);

void BM_ShowcaseFrame(benchmark::State& state) {
    if (!benchWindow()) return state.SkipWithError("no GL context");
    std::unique_ptr<Engine> engine = glEngine();
    if (!engine->openScene("Showcase").ok()) return state.SkipWithError("no Showcase scene");
    Renderer& renderer = engine->subsystem<Renderer>();
    for (auto _ : state) {
        engine->runFrame();
        glFinish();
    }
    state.counters["drawCalls"] = renderer.drawCalls();
    // The benchmark library may call this function several times while it settles the number of
    // iterations; the static flag keeps the line to one.
    static bool printed = false;
    if (!printed) std::printf("Showcase: %d draw calls a frame\n", renderer.drawCalls());
    printed = true;
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond);

// The bool is there so that the goal is registered during static initialisation. The two names
// must match those of the registered benchmarks. With 1.3, a bare frame of 2 ms allows the
// renderer up to 2.6 ms.
const bool registered = addRatioGoal({"renderer / bare GL, 1,000 instanced cubes",
                                      "BM_RendererInstancedCubes", "BM_BareGlInstancedCubes", 1.3});
const bool garage = addRatioGoal({"garage frame with the turning gun / Showcase frame",
                                  "BM_GarageFrame", "BM_ShowcaseFrame", 1.0});

}  // namespace
}  // namespace kestrel
