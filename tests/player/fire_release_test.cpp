// The trigger under a mouse: the shipped player's rifle, fired with the left button through the
// real device input and the shipped bindings, fires while the button is held and not once from
// the frame it is released.

#include <memory>

#include "platform/input/device_input.h"
#include "player/template_player_fixture.h"

using namespace kestrel;

namespace {

class FireRelease : public TemplatePlayerTest {
protected:
    void SetUp() override {
        auto source = std::make_unique<DeviceInput>();
        mouse = source.get();
        ASSERT_TRUE(mouse->loadBindingsFile(engine->contentPath("input/bindings.json")).ok());
        engine->input().addSource(std::move(source));
        openScene(R"({"name": "Yard", "objects": [
            {"name": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
            {"template": "Player", "name": "Player", "position": [0, 0.05, 0]}]})");
        ASSERT_NO_FATAL_FAILURE(findPlayer());
        engine->runSeconds(1);  // the rifle is in hand
    }
    DeviceInput* mouse = nullptr;
};

TEST_F(FireRelease, TheRifleStopsFiringTheFrameTheMouseButtonIsReleased) {
    const int loaded = rifle().currentammo;
    mouse->mouseButtonDown(MouseButton::Left, 0.5f, 0.5f);
    engine->runSeconds(0.5);
    const int fired = loaded - rifle().currentammo;
    EXPECT_GE(fired, 3) << "the rifle fires while the button is held";
    ASSERT_LT(fired, loaded - 1) << "the clip lasts the test: no reload in the way";

    const int held = rifle().currentammo;
    mouse->mouseButtonUp(MouseButton::Left, 0.5f, 0.5f);
    engine->runFrame();
    const Input& input = engine->input();
    EXPECT_FALSE(input.button("Fire1"));
    EXPECT_EQ(input.axis("Fire1"), 0) << "a button's axis falls with the button, not smoothed";
    EXPECT_EQ(rifle().currentammo, held) << "no shot on the release frame";
    // The rifle's shots are 0.12 s apart: a trigger that ran on would fire again within this.
    engine->runSeconds(0.5);
    EXPECT_EQ(rifle().currentammo, held) << "nor after it";
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

}  // namespace
