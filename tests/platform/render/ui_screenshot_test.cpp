// The 2D pass in real pictures: kestrel draws the UI Gallery in a window of the test's own X
// server at two sizes, and the panel, the fill bars and the radar's blips are checked at the
// pixels where a headless layout of the same size puts them; the on-screen touch controls show
// with --touch and not with --no-touch-controls.

#include <cmath>
#include <string>

#include "game/game_statics.h"
#include "platform/core/engine.h"
#include "platform/input/device_input.h"
#include "platform/render/screenshot_fixture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace screenshot_support;
using kestrel::UiRect;
using kestrel::Vector3;

class UiScreenshot : public Screenshot {};

// Where the gallery's widgets sit on a screen of this size, by the UI's own layout, headless.
class GalleryLayout {
public:
    GalleryLayout(int width, int height) {
        resetRunState();
        kestrel::EngineOptions options;
        options.echoLog = false;
        engine = std::make_unique<kestrel::Engine>(options);
        engine->makeCurrent();
        kestrel::Status opened = engine->openScene("UI Gallery");
        EXPECT_TRUE(opened.ok()) << opened.message();
        // Set on the UI by hand: the picture's UI must find its size from the window itself.
        engine->subsystem<kestrel::UiSystem>().setScreenSize({float(width), float(height)});
        engine->runFrames(1);
    }
    UiRect operator()(const std::string& path) const {
        kestrel::GameObject* object = engine->find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->getComponent<kestrel::RectTransform>()->screenRect() : UiRect{};
    }
    std::unique_ptr<kestrel::Engine> engine;
};

Vector3 along(const UiRect& rect, float share) {
    return {rect.x + rect.width * share, rect.y + rect.height / 2, 0};
}

// Picture colours within a few steps of each other (blending rounds).
void expectNear(Vector3 seen, Vector3 expected, const char* what) {
    EXPECT_LT(glm::length(seen - expected), 6)
        << what << ": " << seen.x << " " << seen.y << " " << seen.z;
}

TEST_F(UiScreenshot, ThePanelAndItsFillBarsAreWhereTheAnchorsPutThemAtTwoSizes) {
    const Vector3 panel{22, 26, 35}, black{0, 0, 0};
    const Vector3 shield{77, 179, 255}, health{230, 51, 51};
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        GalleryLayout layout(width, height);
        const Picture picture = shoot("UI Gallery", width, height);
        ASSERT_EQ(picture.width, width);

        const UiRect background = layout("Canvas/Safe/Panel/Background");
        ASSERT_GT(background.width, 100);
        const float middle = background.y + background.height / 2;
        expectNear(picture.at({background.x + 8, middle, 0}), panel,
                   "inside the panel's left edge");
        expectNear(picture.at({background.x - 8, middle, 0}), black, "left of the panel");
        expectNear(picture.at({background.x + background.width + 8, middle, 0}), black,
                   "right of the panel");

        // The shield bar is filled to a quarter, the health bar to three quarters.
        const UiRect shieldBar = layout("Canvas/Safe/Panel/ShieldBar");
        expectNear(picture.at(along(shieldBar, 0.2f)), shield, "shield bar, a fifth along");
        expectNear(picture.at(along(shieldBar, 0.3f)), panel, "shield bar, past a quarter");
        expectNear(picture.at(along(shieldBar, 0.9f)), panel, "shield bar, near its end");
        const UiRect healthBar = layout("Canvas/Safe/Panel/HealthBar");
        expectNear(picture.at(along(healthBar, 0.7f)), health, "health bar, before three quarters");
        expectNear(picture.at(along(healthBar, 0.8f)), panel, "health bar, past three quarters");
    }
}

TEST_F(UiScreenshot, TheRadarShowsAnEnemyToTheEastRightOfCentreAndAnAllyToTheNorthAbove) {
    const Picture picture = shoot(KESTREL_TEST_FIXTURES "/render/radar.json", 640, 360);
    ASSERT_EQ(picture.width, 640);
    // The square's top-left corner is at (20, 20), 200 pixels wide, one world unit a pixel.
    const Vector3 centre{120, 120, 0};
    const Vector3 east = picture.at(centre + Vector3(40, 0, 0));
    const Vector3 west = picture.at(centre - Vector3(40, 0, 0));
    EXPECT_GT(east.x, 180) << "red blip east: " << east.x << " " << east.y << " " << east.z;
    EXPECT_LT(east.z, 100);
    EXPECT_LT(west.x, 100) << "nothing to the west";
    const Vector3 north = picture.at(centre - Vector3(0, 40, 0));
    const Vector3 south = picture.at(centre + Vector3(0, 40, 0));
    EXPECT_GT(north.z, 200) << "blue blip north: " << north.x << " " << north.y << " " << north.z;
    EXPECT_LT(south.z, 100) << "nothing to the south";
}

TEST_F(UiScreenshot, TouchControlsAreDrawnWithTouchAndAbsentWithoutThem) {
    const std::string scene = KESTREL_TEST_FIXTURES "/render/picture.json";
    const int width = 640, height = 360;
    const Picture touch = shoot(scene, width, height, "--touch");
    const Picture plain = shoot(scene, width, height, "--no-touch-controls");
    ASSERT_EQ(touch.width, width);
    ASSERT_EQ(plain.width, width);

    // The layout the game loads, on this screen.
    kestrel::DeviceInput device(kestrel::DeviceInputOptions{});
    ASSERT_TRUE(device.loadBindingsFile(KESTREL_CONTENT_DIR "/input/bindings.json").ok());
    device.touch().setScreen(float(width) / float(height), {});
    ASSERT_GT(device.touch().buttonCount(), 0u);
    for (size_t i = 0; i < device.touch().buttonCount(); ++i) {
        const kestrel::TouchControls::ButtonView button = device.touch().button(i);
        SCOPED_TRACE(std::string(button.name));
        // Below the label, inside the disc: the scene lightened by the button.
        const Vector3 at{button.centre.x * width,
                         button.centre.y * height + 0.7f * button.radius * height, 0};
        EXPECT_GT(luminance(touch.at(at)) - luminance(plain.at(at)), 20);
    }
    // The stick shows only under a finger, so the top-left corner is the scene alone.
    const Vector3 corner{8, 8, 0};
    expectNear(touch.at(corner), plain.at(corner), "top-left corner");
}

}  // namespace
