// The GL backend's failures: no current context, and a shader that does not compile. Each ends
// in one log line (or message) saying why, never a crash; the renderer then runs headless.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/gl_program.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"
#include "support/engine_fixture.h"
#include "support/offscreen_window.h"

namespace {

using namespace kestrel;

TEST(GlContext, RealDevicesWithoutACurrentContextRenderHeadlessAndSaySo) {
    EngineOptions options;
    options.devices = Devices::Real;
    options.echoLog = false;
    Engine engine(options);
    Renderer& renderer = engine.subsystem<Renderer>();
    EXPECT_TRUE(renderer.headless());
    ASSERT_FALSE(engine.log().lines().empty());
    EXPECT_NE(engine.log().lines().back().text.find("no current GL context"), std::string::npos);
}

TEST(GlContext, AShaderThatDoesNotCompileIsRefusedWithTheCompilersWords) {
    std::string why;
    std::unique_ptr<Window> window = openOffscreenWindow(64, 64, why);
    if (!window) GTEST_SKIP() << "no GL context here: " << why;
    std::string error;
    EXPECT_NE(
        buildGlProgram(contextIsEs(), gl_shaders::kLitVertex, gl_shaders::kLitFragment, error), 0u)
        << error;
    EXPECT_EQ(buildGlProgram(contextIsEs(), gl_shaders::kLitVertex,
                             "out vec4 c; void main() { c = undefinedThing; }", error),
              0u);
    EXPECT_NE(error.find("fragment shader does not compile"), std::string::npos) << error;
    EXPECT_NE(error.find("undefinedThing"), std::string::npos) << error;
}

}  // namespace
