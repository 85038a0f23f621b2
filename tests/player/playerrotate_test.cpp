// The body turn from "Mouse X" (slower while aiming) and the preset-view camera rig.

#include "player/playerrotate.h"

#include <memory>

#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "player/camerascript.h"
#include "support/engine_fixture.h"

using namespace kestrel;

using BodyTurn = EngineTest;
using CameraRig = EngineTest;

TEST_F(BodyTurn, PlayerRotateTurnsOnlyYawAndSlowerWhileAiming) {
    auto input = std::make_unique<ScriptedInput>();
    ScriptedInput* script = input.get();
    engine->input().addSource(std::move(input));
    // The body starts tilted on x and z so that the reset of pitch and roll can be seen.
    openScene(R"({"name": "Turn", "objects": [{"name": "Body", "rotation": [10, 0, 5],
        "components": [{"type": "playerrotate"}]}]})");
    Transform& body = engine->find("Body")->transform();
    frames(1);
    // 60 frames of 10 units of motion: 10 × 6 × 0.5 × (1/60) degrees each, then a third of it.
    script->motion(ScriptedInput::At::frame(engine->time().frameCount() + 1), "Mouse X", 10,
                   ScriptedInput::For::frames(60));
    frames(60);
    EXPECT_NEAR(body.eulerAngles().y, 30, 0.05);
    EXPECT_NEAR(body.eulerAngles().x, 0, 1e-3) << "pitch and roll are reset";
    EXPECT_NEAR(body.eulerAngles().z, 0, 1e-3);
    // Taken once so that the motion and "Aim" begin on the same frame and cover the same 60.
    const long next = engine->time().frameCount() + 1;
    script->motion(ScriptedInput::At::frame(next), "Mouse X", 10, ScriptedInput::For::frames(60));
    script->hold(ScriptedInput::At::frame(next), ScriptedInput::For::frames(60), "Aim");
    frames(60);
    // The first turn gave 30 degrees; aiming cuts the same motion to a third, 10 more, which makes
    // 40.
    EXPECT_NEAR(body.eulerAngles().y, 40, 0.05);
}

// The rig starts at the origin with view number 7 in a list of two, so the number must become 1
// before the glide can head for x = 10.
TEST_F(CameraRig, CameraScriptGlidesTowardTheChosenViewAndClampsTheNumber) {
    openScene(R"({"name": "Views", "objects": [
        {"name": "View0", "position": [0, 0, 0]},
        {"name": "View1", "position": [10, 0, 0], "rotation": [0, 90, 0]},
        {"name": "Rig", "components": [{"type": "CameraScript", "fields": {
            "CameraViews": [{"ref": "View0"}, {"ref": "View1"}], "CameraViewNum": 7,
            "Speed": 5, "RotateSpeed": 5}}]}]})");
    auto* rig = engine->findObjectOfType<CameraScript>();
    // The extra microsecond keeps rounding from leaving the clock just short of the 0.02 s step.
    engine->runSeconds(0.02 + 1e-6);  // one physics step
    EXPECT_EQ(rig->CameraViewNum, 1);
    // A step covers speed × step time = 5 × 0.02 = 0.1 of the remaining distance, so the first one
    // moves 1 of the 10 units.
    EXPECT_NEAR(rig->transform().position().x, 10 * 5 * 0.02, 1e-3) << "a tenth of the way";
    // Three seconds are 150 steps, each leaving 0.9 of the distance, so far less than the 0.01
    // tolerance remains.
    engine->runSeconds(3);
    EXPECT_NEAR(rig->transform().position().x, 10, 0.01);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 90, 0.5);
    // The lower end is clamped too: -3 becomes 0, and the rig glides back to the first view.
    rig->CameraViewNum = -3;
    engine->runSeconds(3);
    EXPECT_EQ(rig->CameraViewNum, 0);
    EXPECT_NEAR(rig->transform().position().x, 0, 0.01);
}
