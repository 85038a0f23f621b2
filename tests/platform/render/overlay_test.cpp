// The renderer's 2D pass, headless: the UI's draw list in order with the renderer's textures
// (sprites, the one GUI font for retained and immediate text, flat magenta for a missing sprite),
// the touch controls over it while shown, and the audio listener on the main camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/audio/audio_system.h"
#include "platform/core/transform.h"
#include "platform/input/touch_controls.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "support/engine_fixture.h"

namespace {

using namespace kestrel;
using Kind = DrawCommand2D::Kind;

class Overlay : public EngineTest {
protected:
    Renderer& renderer() { return engine->subsystem<Renderer>(); }
    const Pass2D& overlay() { return renderer().lastFrame().overlay; }
    const Batch2D* batchOf(const std::string& source) {
        for (const Batch2D& batch : overlay().batches)
            if (batch.source == source) return &batch;
        return nullptr;
    }
    int touchBatches() {
        return int(std::count_if(overlay().batches.begin(), overlay().batches.end(),
                                 [](const Batch2D& b) { return b.source.starts_with("touch "); }));
    }
};

const char* kWidgets = R"({"name": "S", "objects": [
    {"name": "Camera", "components": [{"type": "Camera"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Blip", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                "pivot": [0, 0], "sizeDelta": [32, 32]}},
            {"type": "Image", "fields": {"sprite": "blip"}}]},
        {"name": "Lost", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                "pivot": [0, 0], "anchoredPosition": [40, 0], "sizeDelta": [32, 32]}},
            {"type": "Image", "fields": {"sprite": "no_such_sprite", "color": [0, 1, 0, 1]}}]},
        {"name": "Words", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Text", "fields": {"text": "Hi you", "fontSize": 20, "alignment": "Center"}}]}]}]})";

TEST_F(Overlay, TheUiListDrawsInOrderWithSpritesTheGuiFontAndMagentaForAMissingSprite) {
    openScene(kWidgets);
    frames(1);
    const Pass2D& pass = overlay();
    ASSERT_EQ(pass.batches.size(), 3u);
    EXPECT_EQ(pass.batches[0].source, "Blip");
    EXPECT_EQ(pass.batches[0].kind, Kind::Image);
    EXPECT_GE(pass.batches[0].texture, 0) << "content/sprites/blip.png is a texture";
    EXPECT_EQ(pass.batches[0].vertexCount, 6u);

    const Batch2D& lost = pass.batches[1];
    EXPECT_EQ(lost.source, "Lost");
    EXPECT_EQ(lost.texture, -1);
    ASSERT_EQ(lost.vertexCount, 6u);
    for (uint32_t i = 0; i < lost.vertexCount; ++i)
        EXPECT_EQ(pass.vertices[lost.firstVertex + i].color, (Color{1, 0, 1, 1}));

    // Five visible letters, two triangles each; the space advances but draws nothing.
    const Batch2D& words = pass.batches[2];
    EXPECT_EQ(words.kind, Kind::Text);
    EXPECT_GE(words.texture, 0);
    EXPECT_EQ(words.vertexCount, 30u);
    float left = 1e9f, right = -1e9f;
    for (uint32_t i = 0; i < words.vertexCount; ++i) {
        left = std::min(left, pass.vertices[words.firstVertex + i].position.x);
        right = std::max(right, pass.vertices[words.firstVertex + i].position.x);
    }
    EXPECT_GT(right - left, 20) << "the words are laid out along the line";
    EXPECT_NEAR((left + right) / 2, 640, 8) << "centred in their rectangle";

    // The next frame builds the same pass again rather than adding to it.
    frames(1);
    EXPECT_EQ(overlay().batches.size(), 3u);
    EXPECT_EQ(overlay().vertices.size(), pass.vertices.size());
}

TEST_F(Overlay, RetainedTextAndTheImmediateGuiShareOneFontTexture) {
    ASSERT_TRUE(engine->openScene("UI Gallery").ok());
    engine->subsystem<Renderer>();
    frames(2);
    std::set<int> textFonts, guiFonts;
    for (const Batch2D& batch : overlay().batches) {
        if (batch.kind == Kind::Text) textFonts.insert(batch.texture);
        if (batch.kind == Kind::GuiMesh && batch.source == "Gallery")
            guiFonts.insert(batch.texture);
    }
    ASSERT_EQ(textFonts.size(), 1u);
    EXPECT_TRUE(guiFonts.count(*textFonts.begin())) << "the GUI's panel samples the same atlas";
}

TEST_F(Overlay, TouchControlsDrawOverTheUiWhileShown) {
    openScene(kWidgets);
    TouchControls controls;
    renderer().setTouchControls(&controls);
    frames(1);
    const int buttons = int(controls.buttonCount());
    ASSERT_GT(buttons, 0);
    // A disc and a label a button; the stick shows only while a finger holds it.
    EXPECT_EQ(touchBatches(), 2 * buttons);
    EXPECT_EQ(overlay().batches[3].source.rfind("touch ", 0), 0u) << "after the UI's commands";
    EXPECT_EQ(batchOf("touch stick"), nullptr);

    controls.fingerDown(1, {0.2f, 0.7f});
    controls.fingerMoved(1, {0.25f, 0.7f});
    const TouchControls::ButtonView fire = controls.button(0);
    controls.fingerDown(2, fire.centre);
    frames(1);
    EXPECT_EQ(touchBatches(), 2 * buttons + 2);
    const Batch2D* knob = batchOf("touch stick knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_NE(batchOf("touch " + std::string(fire.name) + " pressed"), nullptr);
    // The knob sits where the finger is, in pixels of the 1280 x 720 screen.
    float x = 0;
    for (uint32_t i = 0; i < knob->vertexCount; ++i)
        x += overlay().vertices[knob->firstVertex + i].position.x;
    EXPECT_NEAR(x / float(knob->vertexCount), 0.25f * 1280, 2);

    controls.setVisible(false);
    frames(1);
    EXPECT_EQ(touchBatches(), 0);
    renderer().setTouchControls(nullptr);
}

TEST_F(Overlay, TheAudioListenerFollowsTheLowestDepthEnabledCamera) {
    AudioSystem& audio = engine->subsystem<AudioSystem>();
    openScene(R"({"name": "S", "objects": [
        {"name": "World", "components": [{"type": "Camera", "fields": {"depth": 0}}]},
        {"name": "Weapon", "components": [{"type": "Camera", "fields": {"depth": 1}}]},
        {"name": "Menu", "components": [{"type": "Camera", "fields": {"depth": -1}}]},
        {"name": "Player"}]})");
    GameObject& world = *engine->find("World");
    GameObject& weapon = *engine->find("Weapon");
    GameObject& menu = *engine->find("Menu");
    menu.setActive(false);
    frames(1);
    EXPECT_EQ(audio.listener(), &world.transform());
    menu.setActive(true);
    frames(1);
    EXPECT_EQ(audio.listener(), &menu.transform());
    menu.setActive(false);
    world.setActive(false);
    frames(1);
    EXPECT_EQ(audio.listener(), &weapon.transform());
    weapon.setActive(false);
    frames(1);
    EXPECT_EQ(audio.listener(), nullptr);

    // A listener the game sets holds until the cameras change again.
    GameObject& ear = *engine->find("Player");
    audio.setListener(&ear.transform());
    frames(1);
    EXPECT_EQ(audio.listener(), &ear.transform());
    world.setActive(true);
    frames(1);
    EXPECT_EQ(audio.listener(), &world.transform());

    // A scene loaded in place of this one hears from its own camera.
    openScene(
        R"({"name": "T", "objects": [{"name": "World", "components": [{"type": "Camera"}]}]})");
    frames(1);
    ASSERT_NE(audio.listener(), nullptr);
    EXPECT_EQ(audio.listener(), &engine->find("World")->transform());
}

// Sound may start long after the first camera (the first source of a level makes the audio): it
// still hears from the camera the renderer already follows.
TEST_F(Overlay, AudioMadeAfterTheCamerasHearsFromTheMainOne) {
    openScene(R"({"name": "S", "objects": [
        {"name": "World", "components": [{"type": "Camera"}]}]})");
    frames(2);
    ASSERT_EQ(engine->findSubsystem<AudioSystem>(), nullptr);
    EXPECT_EQ(engine->subsystem<AudioSystem>().listener(), &engine->find("World")->transform());
}

}  // namespace
