// The immediate-mode GUI driven by a pointer: a button answers once, on a release inside after a
// press inside; a slider follows drags; depth orders behaviours for drawing and for the pointer;
// the GUI matrix turns both drawing and hit tests.

#include "platform/ui/immediate_gui.h"

#include <functional>
#include <memory>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"
#include "support/test_pointer.h"

using namespace kestrel;

namespace {

// A behaviour whose GUI hook is the test's own code.
class Painter : public Behaviour {
public:
    std::function<void(ImmediateGui&)> paint;
    void onGui() override {
        if (paint) paint(ImmediateGui::of(*this));
    }
};

class ImmediateGuiTest : public EngineTest {
protected:
    ImmediateGuiTest() {
        auto made = std::make_unique<TestPointer>(720.0f);
        pointer = made.get();
        engine->input().addSource(std::move(made));
    }
    Painter& painter(const std::string& name, std::function<void(ImmediateGui&)> paint) {
        Painter& made = engine->createObject(name).addComponent<Painter>();
        made.paint = std::move(paint);
        return made;
    }
    // The pointer's state for the next frame, then the frame.
    void frameWith(float x, float y, bool pressed) {
        pointer->at(x, y, pressed);
        frames(1);
    }
    const DrawList2D& drawn() { return engine->subsystem<UiSystem>().drawList(); }
    int firstCommandOf(const std::string& source) {
        const auto& commands = drawn().commands();
        for (size_t i = 0; i < commands.size(); ++i)
            if (commands[i].source == source) return int(i);
        return -1;
    }

    TestPointer* pointer = nullptr;
};

const UiRect kButton{100, 100, 120, 40};

TEST_F(ImmediateGuiTest, AButtonIsTrueOnceOnAReleaseInsideAfterAPressInside) {
    struct Step {
        float x, y;
        bool pressed;
        bool clicked;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"press, hold, release inside",
         {{150, 120, false, false},
          {150, 120, true, false},
          {155, 125, true, false},
          {155, 125, false, true},
          {155, 125, false, false}}},
        {"released outside", {{150, 120, true, false}, {400, 400, false, false}}},
        {"dragged out and back in before the release",
         {{150, 120, true, false}, {400, 400, true, false}, {150, 120, false, true}}},
        {"pressed outside, released inside", {{400, 400, true, false}, {150, 120, false, false}}},
        {"hovering only", {{150, 120, false, false}, {160, 120, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> answers;
        Painter& gui =
            painter("Menu", [&](ImmediateGui& g) { answers.push_back(g.button(kButton, "Go")); });
        frameWith(-10, -10, false);
        for (const Step& step : c.steps) {
            frameWith(step.x, step.y, step.pressed);
            ASSERT_FALSE(answers.empty());
            EXPECT_EQ(answers.back(), step.clicked) << "at step " << answers.size() - 1;
        }
        engine->destroy(gui.gameObject());
        frameWith(-10, -10, false);
    }
}

TEST_F(ImmediateGuiTest, ASliderFollowsTheDragAndOtherwiseReturnsThePassedValue) {
    const UiRect track{100, 300, 400, 20};
    float passed = 0.5f, returned = 0;
    painter("Options",
            [&](ImmediateGui& g) { returned = g.horizontalSlider(track, passed, 0, 8); });
    frameWith(200, 310, false);
    EXPECT_EQ(returned, 0.5f) << "not touched";
    frameWith(200, 310, true);  // clicking on the track jumps there: a quarter along
    EXPECT_FLOAT_EQ(returned, 2);
    frameWith(400, 500, true);  // dragging off the track still follows along it
    EXPECT_FLOAT_EQ(returned, 6);
    frameWith(900, 500, true);
    EXPECT_FLOAT_EQ(returned, 8);
    frameWith(900, 500, false);
    passed = 12;  // out of range, not dragged: handed back as it is
    frameWith(300, 310, false);
    EXPECT_EQ(returned, 12);
}

TEST_F(ImmediateGuiTest, ASliderMayRunFromAHighLeftEndToALowRightEnd) {
    // A fire-rate slider: moving right fires faster, so its left end is the longer interval.
    const UiRect track{100, 300, 400, 20};
    float rate = 0.75f;
    painter("Rate", [&](ImmediateGui& g) { rate = g.horizontalSlider(track, rate, 0.75f, 0.05f); });
    frameWith(-10, -10, false);
    frameWith(300, 310, true);
    EXPECT_FLOAT_EQ(rate, 0.4f);
    frameWith(600, 310, true);
    EXPECT_FLOAT_EQ(rate, 0.05f);
}

TEST_F(ImmediateGuiTest, ALowerDepthDrawsOverAndTakesThePointerFirst) {
    // The front one runs its hook first, so the hook order alone would put it underneath.
    bool frontClicked = false, backClicked = false;
    painter("Front", [&](ImmediateGui& g) {
        g.setDepth(0);
        frontClicked |= g.button(kButton, "Front");
    });
    painter("Back", [&](ImmediateGui& g) {
        g.setDepth(5);
        backClicked |= g.button(kButton, "Back");
    });
    frameWith(150, 120, false);
    ASSERT_GE(firstCommandOf("Front"), 0);
    ASSERT_GE(firstCommandOf("Back"), 0);
    EXPECT_LT(firstCommandOf("Back"), firstCommandOf("Front")) << "the back one draws first";
    frameWith(150, 120, true);
    frameWith(150, 120, false);
    EXPECT_TRUE(frontClicked);
    EXPECT_FALSE(backClicked) << "covered by the front button";

    // Where only the back button lies, it answers.
    bool elsewhere = false;
    painter("Aside", [&](ImmediateGui& g) {
        g.setDepth(5);
        elsewhere |= g.button({400, 100, 100, 40}, "Aside");
    });
    frameWith(450, 120, false);
    frameWith(450, 120, true);
    frameWith(450, 120, false);
    EXPECT_TRUE(elsewhere);
}

TEST_F(ImmediateGuiTest, TintAndMatrixStartAfreshForEachBehaviour) {
    painter("Red", [](ImmediateGui& g) {
        g.color = {1, 0, 0, 1};
        g.rotateAroundPivot(90, {0, 0});
        g.box({10, 10, 10, 10});
    });
    Color seen;
    bool identity = false;
    painter("Plain", [&](ImmediateGui& g) {
        seen = g.color;
        identity = g.matrix() == glm::mat3(1);
    });
    frames(1);
    EXPECT_EQ(seen, (Color{1, 1, 1, 1}));
    EXPECT_TRUE(identity);
}

TEST_F(ImmediateGuiTest, RotatingAboutAPivotTurnsDrawingAndHitsClockwise) {
    // A 50 x 20 box at (100, 100) turned 90 degrees about its top-left corner hangs down from it:
    // x 80..100, y 100..150.
    bool clicked = false;
    painter("Dial", [&](ImmediateGui& g) {
        g.rotateAroundPivot(90, {100, 100});
        clicked |= g.button({100, 100, 50, 20}, "");
    });
    frameWith(-10, -10, false);
    const DrawCommand2D& command = drawn().commands()[size_t(firstCommandOf("Dial"))];
    for (uint32_t i = 0; i < command.vertexCount; ++i) {
        const Vector2 at = drawn().vertices()[command.firstVertex + i].position;
        EXPECT_NEAR(at.x, at.x < 90 ? 80 : 100, 1e-3);
        EXPECT_NEAR(at.y, at.y < 125 ? 100 : 150, 1e-3);
    }
    frameWith(130, 110, true);  // where the box would be unturned
    frameWith(130, 110, false);
    EXPECT_FALSE(clicked);
    frameWith(90, 130, true);
    frameWith(90, 130, false);
    EXPECT_TRUE(clicked);
}

}  // namespace
