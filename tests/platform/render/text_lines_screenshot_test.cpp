// A retained text of several lines, drawn for real and read back: each line lies below the one
// before, none over another, and each keeps the text's alignment in its rectangle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gl_screen.h"

namespace {

using namespace kestrel;

struct Band {
    int top = -1, bottom = -1;  // rows with lit pixels
    int left = 1 << 20, right = -1;
};

// The runs of rows inside `rect` that hold white pixels, with their horizontal extent.
std::vector<Band> bandsIn(const ScreenPicture& picture, const UiRect& rect) {
    std::vector<Band> bands;
    bool inside = false;
    for (int y = int(rect.y); y < int(rect.y + rect.height); ++y) {
        int left = 1 << 20, right = -1;
        for (int x = int(rect.x); x < int(rect.x + rect.width); ++x)
            if (brightness(picture.at(float(x), float(y))) > 128)
                left = std::min(left, x), right = x;
        if (right < 0) {
            inside = false;
            continue;
        }
        if (!inside) bands.push_back({y, y});
        inside = true;
        Band& band = bands.back();
        band.bottom = y;
        band.left = std::min(band.left, left);
        band.right = std::max(band.right, right);
    }
    return bands;
}

TEST(TextLines, EachLineIsDrawnBelowTheLastWithTheTextsAlignment) {
    std::string why;
    GlScreen screen;
    if (!screen.open(1280, 720, why)) GTEST_SKIP() << "no GL context here: " << why;
    // Three columns, one per alignment; a long first line and a short second, 40 pixels high.
    const char* scene = R"({"name": "Lines", "objects": [
        {"name": "Camera", "components": [{"type": "Camera", "fields": {"clearColor": [0, 0, 0, 1]}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Left", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
              "pivot": [0, 0], "anchoredPosition": [40, 200], "sizeDelta": [360, 200]}},
            {"type": "Text", "fields": {"text": "WWWWWWW\nII", "fontSize": 40, "alignment": "Left"}}]},
          {"name": "Center", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
              "pivot": [0, 0], "anchoredPosition": [460, 200], "sizeDelta": [360, 200]}},
            {"type": "Text", "fields": {"text": "WWWWWWW\nII", "fontSize": 40, "alignment": "Center"}}]},
          {"name": "Right", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
              "pivot": [0, 0], "anchoredPosition": [880, 200], "sizeDelta": [360, 200]}},
            {"type": "Text", "fields": {"text": "WWWWWWW\nII", "fontSize": 40, "alignment": "Right"}}]}
        ]}]})";
    const Status opened = screen.engine().openSceneText(scene, "lines.json");
    ASSERT_TRUE(opened) << opened.message();
    screen.engine().runFrames(2);
    const ScreenPicture picture = screen.picture();
    ASSERT_EQ(picture.width, 1280);

    for (const char* name : {"Left", "Center", "Right"}) {
        SCOPED_TRACE(name);
        const UiRect rect{name[0] == 'L' ? 40.0f : name[0] == 'C' ? 460.0f : 880.0f, 200, 360, 200};
        const std::vector<Band> bands = bandsIn(picture, rect);
        ASSERT_EQ(bands.size(), 2u) << "two lines, apart";
        const Band& first = bands[0];
        const Band& second = bands[1];
        EXPECT_GE(second.top - first.top, 30) << "the second line a line's height lower";
        // The block of two 40-pixel lines sits in the middle of the 200-pixel rectangle.
        EXPECT_NEAR((first.top + second.bottom) / 2.0f, rect.y + rect.height / 2, 12);
        // The long line is wider than the short one; the short one sits where the alignment says.
        ASSERT_GT(first.right - first.left, 3 * (second.right - second.left));
        if (name[0] == 'L') {
            EXPECT_NEAR(first.left, rect.x, 8);
            EXPECT_NEAR(second.left, rect.x, 12);
        } else if (name[0] == 'R') {
            EXPECT_NEAR(first.right, rect.x + rect.width, 8);
            EXPECT_NEAR(second.right, rect.x + rect.width, 12);
        } else {
            const float middle = rect.x + rect.width / 2;
            EXPECT_NEAR((first.left + first.right) / 2.0f, middle, 8);
            EXPECT_NEAR((second.left + second.right) / 2.0f, middle, 8);
        }
    }
}

}  // namespace
