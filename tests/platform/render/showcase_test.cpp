// The Showcase scene of content/ loads whole: every asset found, a few hundred objects in a
// handful of instanced draws, its lights, fog, emitter and text.

#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "support/engine_fixture.h"

namespace {

using namespace kestrel;

class ShowcaseTest : public EngineTest {};

TEST_F(ShowcaseTest, LoadsCleanlyAndDrawsHundredsOfObjectsInAFewInstancedDraws) {
    ASSERT_TRUE(engine->openScene("Showcase").ok());
    frames(30);
    for (const LogLine& line : log().lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    const Frame& frame = engine->subsystem<Renderer>().lastFrame();
    ASSERT_EQ(frame.passes.size(), 1u);
    size_t instances = 0;
    for (const DrawBatch& batch : frame.passes[0].batches)
        instances += batch.instances.size();
    EXPECT_GE(instances, 300u);
    EXPECT_LE(frame.drawCalls, 20);
    EXPECT_TRUE(frame.lights.sun && frame.lights.sunShadows);
    EXPECT_EQ(frame.lights.points.size(), 2u);
    EXPECT_TRUE(frame.fog.on);
    EXPECT_GT(engine->find("Fountain")->getComponent<ParticleSystem>()->aliveCount(), 0);
    EXPECT_FALSE(frame.passes[0].quads.empty());
}

}  // namespace
