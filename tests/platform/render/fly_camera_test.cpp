// The fly camera moves along its view by the movement axes and turns with the mouse only while
// the look button is held.

#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "support/engine_fixture.h"

namespace {

using namespace kestrel;

// A device whose state the test sets between frames.
struct HeldInput final : InputSource {
    RawInput state;
    void poll(const InputFrame&, RawInput& into) override { into = state; }
};

class FlyCameraTest : public EngineTest {
protected:
    FlyCameraTest() {
        auto source = std::make_unique<HeldInput>();
        input = source.get();
        engine->input().addSource(std::move(source));
        openScene(R"({"name": "S", "objects": [{"name": "Eye", "components": [
            {"type": "FlyCamera", "fields": {"speed": 6, "lookSpeed": 0.5}}]}]})");
        eye = &engine->find("Eye")->transform();
    }
    HeldInput* input = nullptr;
    Transform* eye = nullptr;
};

TEST_F(FlyCameraTest, FliesAlongItsViewAndLooksOnlyWithTheButtonHeld) {
    input->state.setAxis("Vertical", 1);
    frames(60);  // one second forward (+z)
    EXPECT_NEAR(eye->position().z, 6, 0.15);
    EXPECT_NEAR(eye->position().x, 0, 1e-4);

    input->state.clear();
    input->state.addMotion("Mouse X", 180);  // 90 degrees at 0.5 a unit, but the button is up
    frames(1);
    EXPECT_NEAR(eye->forward().z, 1, 1e-5);
    input->state.holdButton("Fire2");
    frames(1);
    EXPECT_NEAR(eye->forward().x, 1, 1e-4);  // turned right, toward +x
    input->state.clear();
    input->state.holdButton("Fire2");
    input->state.addMotion("Mouse Y", 1000);  // far up: stops short of straight up
    frames(1);
    EXPECT_GT(eye->forward().y, 0.99f);
    EXPECT_LT(eye->forward().y, 1.0f);
}

}  // namespace
