// Camera, light and particle values out of the limits their headers document: each is one line
// naming the object and the field, the nearest value within is used, and the frame still draws
// the world (a projection that divides by nothing would leave only the clear colour).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "support/engine_fixture.h"

namespace {

using namespace kestrel;

// Opens scenes whose cameras, lights and particle systems carry values out of range, then checks
// both the warning and the value left in the component. The log is shared by everything a test
// does, so expected lines are counted by their text, and a count of 1 rules out silence as well as
// repeats. The camera test also builds a projection and a frame from the corrected values, and the
// particle test goes on to set a wild rate from code, after loading.
class RenderValueLimits : public EngineTest {
protected:
    int warnings(const std::string& text) {
        int count = 0;
        for (const LogLine& line : log().lines())
            count += line.level == LogLevel::Warning && line.text.find(text) != std::string::npos;
        return count;
    }
};

TEST_F(RenderValueLimits, CameraValuesAreHeldToTheirLimitsWithOneLineEach) {
    // The first string is spliced into the camera's JSON and the second is the warning after the
    // camera's name. The three numbers are what the camera must hold afterwards; fields the case
    // leaves alone keep 60, 0.3 and 1000.
    struct Case {
        const char* fields;
        const char* line;
        float fov, nearClip, farClip;
    };
    // The lower limit of farClipPlane is 0.31, just past the near plane of 0.3 that these cameras
    // keep, so the depth range can't shrink to nothing.
    const Case cases[] = {
        {R"("fieldOfView": 0)", "fieldOfView 0 is outside [1, 179]; using 1", 1, 0.3f, 1000},
        {R"("fieldOfView": 180)", "fieldOfView 180 is outside [1, 179]; using 179", 179, 0.3f,
         1000},
        {R"("fieldOfView": -30)", "fieldOfView -30 is outside [1, 179]; using 1", 1, 0.3f, 1000},
        {R"("fieldOfView": 1e30)", "fieldOfView 1e+30 is outside [1, 179]; using 179", 179, 0.3f,
         1000},
        {R"("nearClipPlane": 0)", "nearClipPlane 0 is outside [0.001, 10000]; using 0.001", 60,
         0.001f, 1000},
        {R"("nearClipPlane": -1)", "nearClipPlane -1 is outside [0.001, 10000]; using 0.001", 60,
         0.001f, 1000},
        {R"("farClipPlane": 3e38)", "farClipPlane 3e+38 is outside [0.31, 1e+06]; using 1e+06", 60,
         0.3f, 1e6f},
        {R"("farClipPlane": 0.1)", "farClipPlane 0.1 is outside [0.31, 1e+06]; using 0.31", 60,
         0.3f, 0.31f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // One engine serves all the cases, so the log is emptied to count the lines of this load
        // alone.
        log().clear();
        openScene(std::string(R"({"name": "S", "objects": [
            {"name": "Eye", "position": [0, 0, -5], "components": [{"type": "Camera", "fields": {)") +
                  c.fields + R"(}}]},
            {"name": "Box", "components": [{"type": "MeshRenderer"}]}]})");
        frames(1);
        EXPECT_EQ(warnings(std::string("camera \"Eye\": ") + c.line), 1);
        const Camera& camera = *engine->find("Eye")->getComponent<Camera>();
        EXPECT_EQ(camera.fieldOfView, c.fov);
        EXPECT_FLOAT_EQ(camera.nearClipPlane, c.nearClip);
        EXPECT_FLOAT_EQ(camera.farClipPlane, c.farClip);
        const glm::mat4 projection = camera.projectionMatrix(16.0f / 9);
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                EXPECT_TRUE(std::isfinite(projection[column][row]));
        // The box is 5 units ahead, beyond the far plane of the 0.31 case, and must be in the
        // frame there too: the count shows that the object was submitted, not that it lies within
        // the clip planes.
        EXPECT_EQ(engine->subsystem<Renderer>().lastFrame().passes.at(0).batches.size(), 1u);
    }
}

TEST_F(RenderValueLimits, LightAndParticleValuesAreHeldToTheirLimits) {
    openScene(R"({"name": "S", "objects": [
        {"name": "Eye", "components": [{"type": "Camera"}]},
        {"name": "Lamp", "components": [{"type": "Light", "fields": {
            "intensity": 3e38, "color": [3e38, 0.5, -1, 1], "range": 0}}]},
        {"name": "Fountain", "components": [{"type": "ParticleSystem", "fields": {
            "emissionRate": 3e38, "maxParticles": 2000000000, "lifetime": 0}}]}]})");
    EXPECT_EQ(warnings("light \"Lamp\": intensity 3e+38 is outside [0, 100]; using 100"), 1);
    EXPECT_EQ(warnings("light \"Lamp\": color red 3e+38 is outside [0, 100]; using 100"), 1);
    EXPECT_EQ(warnings("light \"Lamp\": color blue -1 is outside [0, 100]; using 0"), 1);
    // The round bracket leaves 0 itself out of the range. The value used instead is not pinned
    // here; further down it just has to be above 0.
    EXPECT_EQ(warnings("light \"Lamp\": range 0 is outside (0, 100000]"), 1);
    EXPECT_EQ(warnings("particle system \"Fountain\": emissionRate 3e+38 is outside [0, 10000]; "
                       "using 10000"),
              1);
    EXPECT_EQ(warnings("particle system \"Fountain\": maxParticles 2e+09 is outside [1, 10000]; "
                       "using 10000"),
              1);
    const Light& lamp = *engine->find("Lamp")->getComponent<Light>();
    EXPECT_EQ(lamp.intensity, 100);
    EXPECT_EQ(lamp.color, (Color{100, 0.5f, 0, 1}));
    EXPECT_GT(lamp.range, 0);
    // Held at 10000 a second: a frame's worth at a time.
    ParticleSystem& fountain = *engine->find("Fountain")->getComponent<ParticleSystem>();
    // A long lifetime keeps particles from dying during the count. At 60 frames a second, 10000 a
    // second is about 167 a frame, so five frames give about 833, between the two bounds below.
    fountain.lifetime = 100;
    frames(5);
    EXPECT_GT(fountain.aliveCount(), 500);
    EXPECT_LT(fountain.aliveCount(), 1000);
    // A rate the game sets later, which once converted to an int past its range and emitted
    // nothing, now fills the system, and no further.
    fountain.emissionRate = 3e38f;
    frames(1);
    EXPECT_EQ(fountain.aliveCount(), ParticleSystem::kMostParticles);
    // Nothing dies in these frames, so a count that went past the cap would show here.
    frames(2);
    EXPECT_EQ(fountain.aliveCount(), ParticleSystem::kMostParticles);
}

}  // namespace
