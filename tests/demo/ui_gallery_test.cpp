// The UI Gallery scene as a player meets it: its buttons click (and sound), its panel shows and
// hides, its slider follows a drag, and the radar follows the orbiting blips.

#include "demo/ui_gallery.h"

#include <memory>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"
#include "support/test_pointer.h"

using namespace kestrel;

namespace {

// Opens the gallery in the constructor, where a fatal assertion cannot be used, so a failed
// opening is recorded with EXPECT. The frame after it runs the scene once before a test reads a
// widget's place.
class UiGalleryScene : public EngineTest {
protected:
    UiGalleryScene() {
        auto made = std::make_unique<TestPointer>(720.0f);
        pointer = made.get();
        engine->input().addSource(std::move(made));
        kestrel::Status opened = engine->openScene("UI Gallery");
        EXPECT_TRUE(opened.ok()) << opened.message();
        frames(1);
    }
    // Paths start below Canvas, so "Safe/Popup" means Canvas/Safe/Popup.
    GameObject& object(const std::string& path) {
        return engine->find("Canvas")->transform().find(path)->gameObject();
    }
    // Taps the middle of a widget where the last frame drew it, as a player would.
    void tapOn(const std::string& path) {
        frames(1);
        const UiRect at = object(path).getComponent<RectTransform>()->screenRect();
        const Vector2 centre = at.center();
        pointer->at(centre.x, centre.y, true);
        // The press has a frame of its own before the release, so the UI sees both states and can
        // make a click of them.
        frames(1);
        pointer->at(centre.x, centre.y, false);
        frames(1);
    }
    std::string status() { return object("Safe/Panel/Status").getComponent<Text>()->text; }

    TestPointer* pointer = nullptr;
};

TEST_F(UiGalleryScene, ButtonsClickWithTheSwitchSoundAndThePanelShowsAndHides) {
    AudioSource& speaker = *engine->find("Gallery")->getComponent<AudioSource>();
    tapOn("Safe/Panel/ClickButton");
    EXPECT_EQ(status(), "Clicks: 1");
    // The whole list is compared, so exactly one sound may be playing, and it must be the switch.
    EXPECT_EQ(speaker.nowPlaying(), std::vector<std::string>{"switch"});

    tapOn("Safe/Panel/DisabledButton");
    EXPECT_EQ(status(), "Clicks: 1") << "a disabled button does nothing";

    EXPECT_FALSE(object("Safe/Popup").activeSelf());
    tapOn("Safe/Panel/ShowPanelButton");
    EXPECT_TRUE(object("Safe/Popup").activeSelf());
    tapOn("Safe/Popup/CloseButton");
    EXPECT_FALSE(object("Safe/Popup").activeSelf());
    // Showing and closing the panel count as clicks too: 1 + 2 = 3, with nothing added by the
    // disabled button.
    EXPECT_EQ(status(), "Clicks: 3");
}

TEST_F(UiGalleryScene, TheVolumeSliderTakesWholeNumbersFromADrag) {
    const UiRect track =
        object("Safe/Panel/VolumeSlider").getComponent<RectTransform>()->screenRect();
    // The pointer is still down when the value is read, so the slider must follow while held, and
    // 33 % along the track must give exactly 3, not a fraction.
    pointer->at(track.x + track.width * 0.33f, track.center().y, true);
    frames(1);
    EXPECT_EQ(object("Safe/Panel/VolumeSlider").getComponent<Slider>()->value, 3);
}

TEST_F(UiGalleryScene, TheBlipsMoveAndTheRadarDrawsThem) {
    const Vector3 before = engine->find("Blips/Enemy 0")->transform().position();
    frames(30);
    EXPECT_NE(engine->find("Blips/Enemy 0")->transform().position(), before);
    // A quad is two triangles, six vertices, and one command may hold several: 18 vertices count
    // as three blips.
    int blipQuads = 0;
    for (const DrawCommand2D& command : engine->subsystem<UiSystem>().drawList().commands())
        if (command.source == "Radar" && command.texture == "blip")
            blipQuads += int(command.vertexCount / 6);
    EXPECT_GE(blipQuads, 1);
    // This counts warnings of whatever origin, so one unrelated to sprites fails the test as well.
    EXPECT_EQ(log().count(LogLevel::Warning), 0u) << "every sprite of the gallery is there";
}

}  // namespace
