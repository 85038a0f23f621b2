// The draw list's whole-command shapes: a labelled box or disc is its fill under a label centred
// on the same square, each named for what drew it, and a list cleared for the next frame builds
// the same commands again.

#include "platform/ui/draw_list_2d.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace kestrel;

namespace {

const Color kFill{0.2f, 0.4f, 0.8f, 1};
const Color kInk{1, 1, 1, 1};

TEST(DrawList2DTest, ALabelledShapeIsItsFillUnderItsCentredLabel) {
    struct Case {
        const char* name;
        bool disc;
        float area;
    };
    const UiRect box{100, 60, 80, 80};
    const float circle = std::numbers::pi_v<float> * 40 * 40;
    for (const Case& c : {Case{"box", false, 80 * 80}, Case{"disc", true, circle}}) {
        SCOPED_TRACE(c.name);
        DrawList2D list;
        for (int frame = 0; frame < 2; ++frame) {
            list.clear();
            if (c.disc)
                list.labelledDisc(box, kFill, "Jump", 18, kInk, "editor");
            else
                list.labelledBox(box, kFill, "Jump", 18, kInk, "editor");
            ASSERT_EQ(list.commands().size(), 2u);
            const DrawCommand2D& fill = list.commands()[0];
            const DrawCommand2D& label = list.commands()[1];
            EXPECT_EQ(fill.kind, DrawCommand2D::Kind::Rectangle);
            EXPECT_EQ(fill.color, kFill);
            EXPECT_EQ(fill.source, "editor");
            // 32 segments miss about 0.6 % of a circle.
            EXPECT_NEAR(list.coveredArea(fill), c.area, c.area * 0.01f);
            EXPECT_EQ(label.kind, DrawCommand2D::Kind::Text);
            EXPECT_EQ(label.text, "Jump");
            EXPECT_EQ(label.alignment, TextAlignment::Center);
            EXPECT_FLOAT_EQ(label.fontSize, 18);
            EXPECT_EQ(label.color, kInk);
            EXPECT_EQ(label.source, "editor");
            EXPECT_EQ(label.vertexCount, 0u) << "the renderer lays the words out";
            EXPECT_NEAR(label.rect.center().x, box.center().x, 1e-4);
            EXPECT_NEAR(label.rect.center().y, box.center().y, 1e-4);
        }
    }
}

}  // namespace
