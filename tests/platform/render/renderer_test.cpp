// The renderer with its headless backend: what each frame would draw (batches, cameras, lights,
// fog, particles, text), which meshes are closed and culled, and the placeholder for assets that
// can't be read.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "support/engine_fixture.h"

namespace {

using namespace kestrel;
namespace fs = std::filesystem;

// Runs small JSON scenes through the engine and reads back the Frame the renderer built, so
// drawing is checked as data and no pixels are needed. A test opens a scene, steps it with
// frames(), then looks at the passes, one for each camera that draws, with their batches,
// instances and quads, or at the frame's lights and fog. A change to the scene shows in the Frame
// after another frames() call. Tests that need model or texture files use a derived fixture with a
// content folder of its own, and the winding checks work on MeshData directly.
class RendererTest : public EngineTest {
protected:
    Renderer& renderer() { return engine->subsystem<Renderer>(); }
    const Frame& frame() { return renderer().lastFrame(); }
    // Counts error lines that contain the word anywhere, so a file name or a JSON place will do.
    // Warnings are left out.
    int errorLinesNaming(const std::string& word) {
        int count = 0;
        for (const LogLine& line : log().lines())
            count += line.level == LogLevel::Error && line.text.find(word) != std::string::npos;
        return count;
    }
};

// A bare JSON object with no comma after it: scenes put it first and start what follows with a
// comma. Several expected numbers below rest on its place, 10 units behind the origin and 1 up,
// looking along +z.
constexpr const char* kCamera =
    R"({"name": "Camera", "position": [0, 1, -10], "components": [{"type": "Camera"}]})";

// A, B and E are boxes, C and D spheres. Colour travels with each instance, so it doesn't split a
// batch, and five objects cost two draw calls.
TEST_F(RendererTest, ObjectsSharingAMeshAndTextureAreOneBatchWhateverTheirColours) {
    openScene(std::string(R"({"name": "S", "objects": [)") + kCamera + R"(,
        {"name": "A", "components": [{"type": "MeshRenderer", "fields": {"color": [1, 0, 0, 1]}}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"color": [0, 1, 0, 1]}}]},
        {"name": "C", "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]},
        {"name": "D", "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]},
        {"name": "E", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube"}}]}]})");
    frames(1);
    EXPECT_TRUE(renderer().headless());
    ASSERT_EQ(frame().passes.size(), 1u);
    const std::vector<DrawBatch>& batches = frame().passes[0].batches;
    ASSERT_EQ(batches.size(), 2u);  // boxes ("cube" is a box too) and spheres
    EXPECT_EQ(batches[0].instances.size(), 3u);
    // Instance 1 is B: instances stand in the order of the scene's objects, and the green shows
    // that the colour stayed with its own object.
    EXPECT_EQ(batches[0].instances[1].color, Vector4(0, 1, 0, 1));
    EXPECT_EQ(batches[1].instances.size(), 2u);
    EXPECT_EQ(renderer().drawCalls(), 2);

    // A hidden object leaves the frame; shown again, it is back.
    GameObject& a = *engine->find("A");
    a.setActive(false);
    frames(1);
    EXPECT_EQ(frame().passes[0].batches[0].instances.size(), 2u);
    a.setActive(true);
    frames(1);
    EXPECT_EQ(frame().passes[0].batches[0].instances.size(), 3u);
    // Moving a node moves its instance.
    engine->find("B")->transform().setPosition({4, 5, 6});
    frames(1);
    const std::vector<InstanceData>& boxes = frame().passes[0].batches[0].instances;
    // Column 3 of the model matrix is its translation. Any instance may match, so the check
    // doesn't depend on the order within the batch.
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const InstanceData& box) {
        return Vector3(box.model[3]) == Vector3(4, 5, 6);
    }));
}

// Weapon comes first in the scene but has the higher depth, so the order of passes must come from
// depth. Its cullingMask of 256 is 1 << 8, which selects layer 8 alone. The last check uses
// projection[1][1], which is 1 / tan(fov / 2): about 2.75 for 40 degrees against 1.73 for the
// default 60.
TEST_F(RendererTest, CamerasDrawInDepthOrderAndALaterOneKeepsTheColourOfTheFirst) {
    openScene(R"({"name": "S", "objects": [
        {"name": "Weapon", "components": [{"type": "Camera", "fields": {"depth": 1,
            "clearDepthOnly": true, "cullingMask": 256, "fieldOfView": 40}}]},
        {"name": "World", "components": [{"type": "Camera", "fields": {"depth": -1,
            "clearColor": [1, 0, 0, 1]}}]},
        {"name": "Gun", "layer": 8, "components": [{"type": "MeshRenderer"}]},
        {"name": "Wall", "components": [{"type": "MeshRenderer", "fields": {"mesh": "plane"}}]}]})");
    frames(1);
    ASSERT_EQ(frame().passes.size(), 2u);
    const CameraPass &world = frame().passes[0], &weapon = frame().passes[1];
    EXPECT_TRUE(world.clearColorBuffer);
    EXPECT_EQ(world.clearColor, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(weapon.clearColorBuffer);
    EXPECT_EQ(world.batches.size(), 2u);   // every layer
    ASSERT_EQ(weapon.batches.size(), 1u);  // layer 8 only: the gun
    EXPECT_EQ(renderer().mainCamera(), engine->find("World")->getComponent<Camera>());
    // Projection follows the field of view: a narrower one magnifies.
    EXPECT_GT(weapon.projection[1][1], world.projection[1][1]);
}

// Screen points count pixels from the top left, with the distance ahead of the camera in z. The
// camera is at (0, 1, -10), so (0, 1, 0) falls in the middle of 640 x 360, at (320, 180), with a z
// of 10.
TEST_F(RendererTest, ACameraProjectsTheGameSpaceLeftHandedWithZForward) {
    openScene(std::string(R"({"name": "S", "objects": [)") + kCamera + "]}");
    Camera& camera = *engine->find("Camera")->getComponent<Camera>();
    Vector3 ahead = camera.worldToScreenPoint({0, 1, 0}, 640, 360);
    EXPECT_NEAR(ahead.x, 320, 1e-3);
    EXPECT_NEAR(ahead.y, 180, 1e-3);
    EXPECT_NEAR(ahead.z, 10, 1e-4);
    Vector3 right = camera.worldToScreenPoint({1, 2, 0}, 640, 360);
    EXPECT_GT(right.x, 320);  // +x is to the right
    EXPECT_LT(right.y, 180);  // +y is up: nearer the top of the screen
    // Turned 90 degrees about y, the camera looks along +x.
    camera.transform().setEulerAngles({0, 90, 0});
    // The point is 5 units along +x from the camera at the same height and z, so after the turn it
    // lies dead ahead and lands on the middle column.
    EXPECT_NEAR(camera.worldToScreenPoint({5, 1, -10}, 640, 360).x, 320, 1e-3);
}

TEST_F(RendererTest, TheSunIsTheFirstDirectionalLightAndOnlyTheNearestPointLightsCount) {
    std::string objects = kCamera;
    objects += R"(, {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light",
        "fields": {"type": "directional", "intensity": 2, "shadows": true}}]})";
    objects +=
        R"(, {"name": "Moon", "components": [{"type": "Light", "fields": {"type": "directional"}}]})";
    // P0 to P5 get z = 15, 10, 5, 0, -5, -10, which puts them 25 down to 0 units from the camera.
    // The farthest comes first in the scene, so taking the lights in scene order would fail the
    // checks below.
    for (int i = 0; i < 6; ++i)
        objects += R"(, {"name": "P)" + std::to_string(i) + R"(", "position": [0, 1, )" +
                   std::to_string(-10 + 5 * (5 - i)) + R"(], "components": [{"type": "Light"}]})";
    objects += R"(, {"name": "Box", "components": [{"type": "MeshRenderer"}]})";
    openScene(R"({"name": "S", "objects": [)" + objects + "]}");
    frames(1);
    const FrameLights& lights = frame().lights;
    EXPECT_TRUE(lights.sun);
    // Turning 90 degrees about x swings the forward axis from +z to straight down.
    EXPECT_NEAR(lights.sunDirection.y, -1, 1e-5);
    // The light's colour is already multiplied by its intensity of 2 here. Moon sets no intensity,
    // so this also tells which of the two directional lights was taken.
    EXPECT_EQ(lights.sunColor, Vector3(2, 2, 2));
    EXPECT_TRUE(lights.sunShadows);
    ASSERT_EQ(lights.points.size(), size_t(RenderBackend::kMaxPointLights));
    EXPECT_EQ(lights.points[0].position.z, -10);  // P5, at the camera
    EXPECT_EQ(lights.points[3].position.z, 5);    // P2; P1 and P0 are farther
    EXPECT_EQ(renderer().drawCalls(), 2);         // the box, and the box into the shadow map
}

TEST_F(RendererTest, SceneFogReachesTheFrame) {
    openScene(std::string(R"({"name": "S", "objects": [)") + kCamera + R"(,
        {"name": "Fog", "components": [{"type": "SceneFog", "fields": {"mode": "linear",
            "startDistance": 5, "endDistance": 50, "color": [0.1, 0.2, 0.3, 1]}}]}]})");
    frames(1);
    EXPECT_TRUE(frame().fog.on);
    EXPECT_EQ(frame().fog.mode, FogMode::Linear);
    EXPECT_EQ(frame().fog.start, 5);
    EXPECT_EQ(frame().fog.end, 50);
    EXPECT_EQ(frame().fog.color, (Color{0.1f, 0.2f, 0.3f, 1}));
    // The SceneFog component is still in the scene. Turning fog off in the settings must hold
    // against it on the next frame.
    engine->subsystem<RenderSettings>().setFog(false);
    frames(1);
    EXPECT_FALSE(frame().fog.on);
}

// Sparks makes one particle a frame at 60 frames a second and settles at 60 a second times 1
// second = 60 alive, below its limit of 100. Burst doesn't play by itself, so what it holds comes
// from emit() alone.
TEST_F(RendererTest, ParticlesEmitLiveOutTheirLifetimeAndStopOnRequest) {
    openScene(std::string(R"({"name": "S", "objects": [)") + kCamera + R"(,
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {
            "emissionRate": 60, "lifetime": 1, "speed": 2, "spread": 0, "maxParticles": 100}}]},
        {"name": "Burst", "components": [{"type": "ParticleSystem", "fields": {
            "playOnAwake": false, "lifetime": 0.5, "maxParticles": 8}}]}]})");
    auto& sparks = *engine->find("Sparks")->getComponent<ParticleSystem>();
    auto& burst = *engine->find("Burst")->getComponent<ParticleSystem>();
    EXPECT_TRUE(sparks.isEmitting());
    EXPECT_FALSE(burst.isEmitting());
    frames(30);  // half a second: 30 born, none dead yet
    EXPECT_EQ(sparks.aliveCount(), 30);
    // Straight up at 2 units a second: the first one born is near 1 unit up.
    EXPECT_NEAR(sparks.particles().front().position.y, 1, 0.05);
    EXPECT_NEAR(sparks.particles().front().position.x, 0, 1e-4);
    frames(60);  // births and deaths balance at rate times lifetime
    EXPECT_NEAR(sparks.aliveCount(), 60, 1);
    // Burst is still empty here, so every quad in the pass is a spark.
    EXPECT_EQ(frame().passes[0].quads.size(), size_t(sparks.aliveCount()));

    // emit() works on a system that isn't emitting, and the 20 asked for are cut to the 8 that
    // fit.
    burst.emit(20);  // capped at maxParticles
    EXPECT_EQ(burst.aliveCount(), 8);
    sparks.stop();
    EXPECT_FALSE(sparks.isEmitting());
    // One frame more than a second, so the spark born last before stop() has died too. The burst,
    // with half a second to live, is gone well before.
    frames(61);
    EXPECT_EQ(sparks.aliveCount(), 0);
    EXPECT_EQ(burst.aliveCount(), 0);
    // Time scale 0 freezes them.
    sparks.play();
    frames(10);
    // About ten sparks are alive, far from the limit of 100, so a count that stays the same shows
    // the stopped clock and not a full system.
    int alive = sparks.aliveCount();
    engine->time().setTimeScale(0);
    frames(10);
    EXPECT_EQ(sparks.aliveCount(), alive);
}

// The raw string leaves \n for the JSON reader to turn into a line break. "HI THERE" has 7 visible
// letters and "ok" 2, which makes 9 quads; quad 8 is the last letter of the second line.
TEST_F(RendererTest, TextIsOneQuadPerVisibleCharacterInItsColour) {
    openScene(std::string(R"({"name": "S", "objects": [)") + kCamera + R"(,
        {"name": "Title", "components": [{"type": "TextMesh", "fields": {"text": "HI THERE\nok",
            "color": [1, 1, 0, 0.5]}}]},
        {"name": "Facing", "position": [3, 0, 0], "components": [{"type": "FaceCamera"}]}]})");
    engine->find("Camera")->transform().setEulerAngles({0, 30, 0});
    frames(1);
    const std::vector<QuadData>& quads = frame().passes[0].quads;
    ASSERT_EQ(quads.size(), 9u);  // spaces and line breaks draw nothing
    EXPECT_EQ(quads[0].color, Vector4(1, 1, 0, 0.5f));
    EXPECT_GE(quads[0].uv.x, 0);                      // a glyph of the font, not a round particle
    EXPECT_LT(quads[0].center.x, quads[1].center.x);  // left to right along the node's x
    EXPECT_GT(quads[0].center.y, quads[8].center.y);  // the second line is below the first
    Quaternion facing = engine->find("Facing")->transform().rotation();
    Quaternion camera = engine->find("Camera")->transform().rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. FaceCamera
    // has to take on the camera's own rotation: the node stands off to one side, so turning it
    // towards the camera's position would give another answer.
    EXPECT_NEAR(std::abs(glm::dot(facing, camera)), 1, 1e-5);
}

// Swaps the engine the base fixture made for one that reads from a temporary folder, so a test can
// write its own assets. The process id and the test's name keep folders apart when tests run side
// by side. Files must be written before the scene that uses them is opened.
class RendererAssetTest : public RendererTest {
protected:
    RendererAssetTest() {
        std::ostringstream name;
        name << "kestrel-render-" << getpid() << "-"
             << testing::UnitTest::GetInstance()->current_test_info()->name();
        content = fs::temp_directory_path() / name.str();
        fs::create_directories(content / "meshes");
        fs::create_directories(content / "textures");
        EngineOptions options;
        options.echoLog = false;
        options.contentDir = content.string();
        // Ends the old engine before the new one is built. Assigning straight away would construct
        // the second while the first was still alive.
        engine.reset();
        engine = std::make_unique<Engine>(options);
    }
    // The engine goes first, while its content folder still exists. Left to the base class, it
    // would outlive the folder, since base members are destroyed after this body has run.
    ~RendererAssetTest() override {
        engine.reset();
        fs::remove_all(content);
    }
    void write(const std::string& relative, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the file is complete when the engine reads it. Binary mode keeps the bytes as given.
        std::ofstream(content / relative, std::ios::binary) << text;
    }
    fs::path content;
};

// Covers the separate ways an asset can fail: valid JSON with an unknown primitive, JSON cut off
// halfway, a model that isn't there, a texture that isn't a PNG and a texture that isn't there.
// Tower is the good model, used twice to show that it is shared.
TEST_F(RendererAssetTest, AComposedModelLoadsAndBadAssetsAreMagentaPlaceholdersLoggedOnce) {
    write("meshes/tower.json", R"({"parts": [
        {"primitive": "cylinder", "scale": [1, 2, 1], "color": [0.5, 0.5, 0.5]},
        {"primitive": "sphere", "position": [0, 2.5, 0], "rotation": [0, 45, 0]}]})");
    write("meshes/broken.json", R"({"parts": [{"primitive": "teapot"}]})");
    write("meshes/garbled.json", "{\"parts\": [");
    write("textures/noise.png", "not a png at all");
    openScene(R"({"name": "S", "objects": [
        {"name": "Camera", "components": [{"type": "Camera"}]},
        {"name": "Tower", "components": [{"type": "MeshRenderer", "fields": {"mesh": "tower"}}]},
        {"name": "Tower2", "components": [{"type": "MeshRenderer", "fields": {"mesh": "tower"}}]},
        {"name": "Broken", "components": [{"type": "MeshRenderer", "fields": {"mesh": "broken"}}]},
        {"name": "Broken2", "components": [{"type": "MeshRenderer", "fields": {"mesh": "broken"}}]},
        {"name": "Garbled", "components": [{"type": "MeshRenderer", "fields": {"mesh": "garbled"}}]},
        {"name": "Absent", "components": [{"type": "MeshRenderer", "fields": {"mesh": "absent"}}]},
        {"name": "Noise", "components": [{"type": "MeshRenderer", "fields": {"texture": "noise.png"}}]},
        {"name": "Gone", "components": [{"type": "MeshRenderer", "fields": {"texture": "gone.png"}}]}
        ]})");
    frames(1);
    auto placeholder = [&](const char* name) {
        return engine->find(name)->getComponent<MeshRenderer>()->isPlaceholder();
    };
    EXPECT_FALSE(placeholder("Tower"));
    for (const char* name : {"Broken", "Garbled", "Absent", "Noise", "Gone"})
        EXPECT_TRUE(placeholder(name)) << name;
    EXPECT_EQ(errorLinesNaming("broken.json"), 1);  // the name is read once, however often used
    EXPECT_EQ(errorLinesNaming("/parts/0/primitive"), 1);
    EXPECT_EQ(errorLinesNaming("garbled.json"), 1);
    EXPECT_EQ(errorLinesNaming("absent.json"), 1);
    EXPECT_EQ(errorLinesNaming("noise.png"), 1);
    EXPECT_EQ(errorLinesNaming("gone.png"), 1);
    // Placeholders are boxes in magenta; the towers share their own batch.
    bool sawMagenta = false;
    for (const DrawBatch& batch : frame().passes[0].batches) {
        // The two towers are recognised by being a pair on a mesh other than 0. What is left must
        // be on mesh 0, the box, whether the model or the texture was at fault.
        if (batch.instances.size() == 2 && batch.mesh != 0) continue;  // the towers
        EXPECT_EQ(batch.mesh, 0);
        for (const InstanceData& instance : batch.instances)
            sawMagenta |= instance.color == Vector4(1, 0, 1, 1);
    }
    EXPECT_TRUE(sawMagenta);
}

// Every triangle of a closed mesh faces out: wound against its normals in the game's left-handed
// space (cross(b - a, c - a) points inward), which is what the GL backend's culling keeps.
int trianglesFacingIn(const MeshData& mesh) {
    int wrong = 0;
    // The indices are taken three at a time, and the bound on i + 2 leaves out an incomplete
    // triangle at the end.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                     &c = mesh.vertices[mesh.indices[i + 2]];
        // Take a floor triangle with normals (0, 1, 0) and corners (0,0,0), (1,0,0), (0,0,1): the
        // cross product is (0, -1, 0) and its dot product with the summed normals is -3, so it
        // faces out. With the last two corners swapped the result is +3 and it is counted as
        // wrong.
        Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Two corners that nearly meet leave a cross product close to zero, whose direction says
        // nothing about the winding.
        if (glm::length(face) < 1e-9f) continue;  // a sliver at a pole
        // Summing the three normals gives the same sign as their average, which is all that is
        // needed on curved surfaces where they differ.
        wrong += glm::dot(face, a.normal + b.normal + c.normal) > 0;
    }
    return wrong;
}

// The plane's winding is checked as well: being open means that both sides may be seen, not that
// its triangles may be wound either way.
TEST(MeshWinding, ClosedPrimitivesFaceOutAndOnlyThePlaneIsOpen) {
    for (const char* name : {"box", "sphere", "capsule", "cylinder", "plane"}) {
        SCOPED_TRACE(name);
        MeshData mesh;
        ASSERT_TRUE(makePrimitive(name, mesh));
        EXPECT_EQ(trianglesFacingIn(mesh), 0);
        // The name becomes a std::string so that the text is compared and not two pointers.
        EXPECT_EQ(mesh.closed, std::string(name) != "plane");
    }
}

// A scale with one negative axis, such as -1 * 1 * 1, turns a part inside out. Zero triangles
// facing in means that the loader has to put the winding right as it bakes the part into the
// model; otherwise culling would remove the outside. The second part adds a rotation and an uneven
// scale, which the normals must survive too.
TEST_F(RendererAssetTest, AModelOfClosedPartsIsClosedAndFacesOutEvenWhereAPartIsMirrored) {
    write("meshes/mirrored.json", R"({"parts": [
        {"primitive": "box", "scale": [-1, 1, 1]},
        {"primitive": "cylinder", "position": [0, 2, 0], "rotation": [90, 0, 0], "scale": [1, -2, 1]}]})");
    write("meshes/signpost.json", R"({"parts": [
        {"primitive": "cylinder"}, {"primitive": "plane", "scale": [0.1, 1, 0.1]}]})");
    MeshData mirrored, signpost;
    ASSERT_TRUE(loadMeshFile((content / "meshes/mirrored.json").string(), mirrored).ok());
    ASSERT_TRUE(loadMeshFile((content / "meshes/signpost.json").string(), signpost).ok());
    EXPECT_TRUE(mirrored.closed);
    EXPECT_EQ(trianglesFacingIn(mirrored), 0);
    // One open part is enough to make the whole model open, since culling is chosen for a whole
    // batch and would hide the back of the plane.
    EXPECT_FALSE(signpost.closed) << "a plane in it may be seen from behind";
}

// Here the mirroring comes from the object's scale, not from a part in a model file. Box and
// Mirrored use the same mesh, but culling is set for a whole batch, so the two can't share one
// even though mesh and texture match.
TEST_F(RendererTest, ClosedMeshesCullTheirBackFacesUnlessMirroredAndOpenOnesShowBoth) {
    openScene(std::string(R"({"name": "S", "objects": [)") + kCamera + R"(,
        {"name": "Box", "components": [{"type": "MeshRenderer"}]},
        {"name": "Mirrored", "position": [3, 0, 0], "scale": [-1, 1, 1],
         "components": [{"type": "MeshRenderer"}]},
        {"name": "Floor", "position": [-3, 0, 0],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "plane"}}]}]})");
    frames(1);
    const std::vector<DrawBatch>& batches = frame().passes[0].batches;
    ASSERT_EQ(batches.size(), 3u) << "a mirrored box is a batch of its own";
    // Finds an object's batch by its position, which works because the three stand at different
    // places, x = 0, 3 and -3. The exact comparison holds as these small whole numbers are exact
    // in a float. The pointer refers into the frame's own batches, so it is for use before another
    // frame is run.
    auto batchAt = [&](const char* name) -> const DrawBatch* {
        Vector3 at = engine->find(name)->transform().position();
        for (const DrawBatch& batch : batches)
            for (const InstanceData& instance : batch.instances)
                if (Vector3(instance.model[3]) == at) return &batch;
        return nullptr;
    };
    // Stops the test if an object has no batch, since the checks below go through these pointers.
    ASSERT_TRUE(batchAt("Box") && batchAt("Mirrored") && batchAt("Floor"));
    EXPECT_TRUE(batchAt("Box")->cullBackFaces);
    EXPECT_FALSE(batchAt("Mirrored")->cullBackFaces);
    EXPECT_FALSE(batchAt("Floor")->cullBackFaces);
}

}  // namespace
