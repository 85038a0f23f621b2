// The Effects Lab's tuning panels drawn for real at 1280 x 720 and read back: each box darkens
// the scene inside its rectangle and not outside, each button is a grey block where its
// rectangle is, each slider's track lies in its rectangle with its thumb where the value puts
// it, and each label's words are drawn at its rectangle's top left; the popup panel's colour and
// push blocks are there in the mode that has them and not in the default one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/guihpparticlescript.h"
#include "support/gl_screen.h"

namespace {

using namespace kestrel;

constexpr float W = 1280, H = 720;

struct Slider {
    UiRect rect;
    float shown;  // where the thumb sits, 0..1 along the track
};

// Lit pixels of a label (the GUI's 13-pixel white text) in its rectangle's first line.
int inkAt(const ScreenPicture& picture, const UiRect& label, float width) {
    int lit = 0;
    for (float y = label.y; y < label.y + 13; ++y)
        for (float x = label.x; x < label.x + width; ++x)
            lit += brightness(picture.at(x, y)) > 200;
    return lit;
}

void expectBox(const ScreenPicture& picture, const UiRect& box) {
    // Midpoints of the four edges, four pixels in and four out.
    const float midX = box.x + box.width / 2, midY = box.y + box.height / 2;
    struct Edge {
        Vector2 in, out;
    };
    for (const Edge& edge :
         {Edge{{box.x + 4, midY}, {box.x - 4, midY}},
          Edge{{box.x + box.width - 4, midY}, {box.x + box.width + 4, midY}},
          Edge{{midX, box.y + 4}, {midX, box.y - 4}},
          Edge{{midX, box.y + box.height - 4}, {midX, box.y + box.height + 4}}}) {
        const float in = brightness(picture.at(edge.in.x, edge.in.y));
        const float out = brightness(picture.at(edge.out.x, edge.out.y));
        EXPECT_LT(in, 0.75f * out)
            << "box at " << box.x << "," << box.y << ": " << in << " inside at " << edge.in.x << ","
            << edge.in.y << ", " << out << " outside";
    }
}

void expectButton(const ScreenPicture& picture, const UiRect& button) {
    const Vector3 face = picture.at(button.x + 4, button.y + 4);
    EXPECT_NEAR(face.x, face.z, 12) << "a grey face at " << button.x << "," << button.y;
    EXPECT_GT(brightness(face), 55);
    EXPECT_LT(brightness(face), 110);
    EXPECT_LT(brightness(picture.at(button.x + 4, button.y - 3)), brightness(face) - 15)
        << "the box above it is darker";
}

void expectSlider(const ScreenPicture& picture, const Slider& slider) {
    const UiRect& r = slider.rect;
    const float thumb = r.x + slider.shown * (r.width - 12) + 6;
    EXPECT_GT(brightness(picture.at(thumb, r.y + r.height / 2)), 160)
        << "the thumb at " << thumb << "," << r.y;
    // The track on the side away from the thumb, dark.
    const float track = slider.shown < 0.5f ? r.x + r.width - 4 : r.x + 4;
    EXPECT_LT(brightness(picture.at(track, r.y + r.height / 2)), 70)
        << "the track at " << track << "," << r.y;
}

TEST(EffectPanelsPicture, BoxesButtonsSlidersAndLabelsAreWhereTheirRectanglesSay) {
    std::string why;
    GlScreen screen;
    if (!screen.open(int(W), int(H), why)) GTEST_SKIP() << "no GL context here: " << why;
    const Status opened = screen.engine().openScene("Effects Lab");
    ASSERT_TRUE(opened) << opened.message();
    screen.engine().runFrames(3);
    ScreenPicture picture = screen.picture();
    ASSERT_EQ(picture.width, int(W));

    for (const UiRect& box :
         {UiRect{10, 10, 150, H - 20}, UiRect{W - 150, 90, 140, 140}, UiRect{W - 150, 10, 140, 70}})
        expectBox(picture, box);
    for (const UiRect& button : {UiRect{20, 140, 50, 25}, UiRect{70, 140, 50, 25},
                                 UiRect{W - 140, 40, 50, 25}, UiRect{W - 90, 40, 50, 25}})
        expectButton(picture, button);
    // Fade speed 2.5 of 0.1..10; rate 0.25 s of 0.75..0.05; damage -1 of -10..10.
    for (const Slider& slider :
         {Slider{{20, 80, 100, 25}, 2.4f / 9.9f}, Slider{{W - 130, 160, 100, 25}, 0.5f / 0.7f},
          Slider{{W - 130, 200, 100, 25}, 9.0f / 20.0f}})
        expectSlider(picture, slider);
    struct Label {
        UiRect rect;
        float width;  // of its words, in the GUI's font
    };
    for (const Label& label :
         {Label{{20, 20, 200, 25}, 120}, Label{{20, 60, 200, 25}, 60},
          Label{{20, 120, 200, 25}, 120}, Label{{W - 140, 20, 100, 25}, 40},
          Label{{W - 140, 100, 500, 500}, 120}, Label{{W - 140, 140, 500, 500}, 80},
          Label{{W - 140, 180, 500, 500}, 80}})
        EXPECT_GT(inkAt(picture, label.rect, label.width), 20)
            << "a label at " << label.rect.x << "," << label.rect.y;
    // The default mode has no colour or push block.
    EXPECT_EQ(inkAt(picture, {20, 180, 110, 25}, 110), 0) << "no \"Color(RGB)\" in mode 0";
    EXPECT_LT(brightness(picture.at(20 + 0.25f * 88 + 6, 212)), 160) << "no red slider's thumb";

    // Colour and push: the colour block at 180, the push block below it at 260.
    screen.engine().findObjectOfType<GUIHPParticleScript>()->ChangeHPType = 3;
    screen.engine().runFrames(2);
    picture = screen.picture();
    for (float top : {180.0f, 260.0f, 340.0f})
        EXPECT_GT(inkAt(picture, {20, top, 110, 25}, 110), 20) << "a label at 20," << top;
    // Red 0.25, green 1, blue 0; the push (0, 250, 0) of -300..300, its scatter 50 of 100.
    for (const Slider& slider :
         {Slider{{20, 200, 100, 25}, 0.25f}, Slider{{20, 220, 100, 25}, 1},
          Slider{{20, 240, 100, 25}, 0}, Slider{{20, 280, 100, 25}, 0.5f},
          Slider{{20, 300, 100, 25}, 550.0f / 600}, Slider{{20, 320, 100, 25}, 0.5f},
          Slider{{20, 360, 100, 25}, 0.5f}})
        expectSlider(picture, slider);
}

}  // namespace
