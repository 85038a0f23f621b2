// The retained UI: layout through anchors, canvas scaling and the safe area; the topmost widget
// takes the pointer; buttons click on release and keep their bindings; sliders clamp; image
// fills cover the share of their rectangle they say.

#include "platform/ui/ui_system.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/window/application.h"
#include "support/engine_fixture.h"
#include "support/test_pointer.h"

using namespace kestrel;

namespace {

// The target of the corner button's two bindings. Both call Count, so one full click adds 2, and a
// count of 1 would mean that a binding was lost.
class Counter : public Behaviour {
public:
    int clicks = 0;
    void Count() { ++clicks; }
    static void describe(Describe<Counter>& d) { d.op("Count", &Counter::Count); }
};

struct RegisterCounter {
    RegisterCounter() { ClassRegistry::instance().add<Counter>("TestCounter"); }
} registerCounter;

// Holds what the tests below share: a scripted pointer fed to the engine as an input source, and
// lookups for widgets and their draw commands. A test sets the pointer, runs a frame, then reads
// the widgets, the draw list or the log; nothing set on the pointer is seen until a frame runs.
class RetainedUi : public EngineTest {
protected:
    RetainedUi() {
        auto made = std::make_unique<TestPointer>(720.0f);
        // Taken before the move below hands the source to the engine, which then owns it.
        pointer = made.get();
        engine->input().addSource(std::move(made));
    }
    UiSystem& ui() { return engine->subsystem<UiSystem>(); }
    // Both the object and its RectTransform are used without a check, so the path has to name an
    // active object that has one.
    RectTransform& rectOf(const std::string& path) {
        return *engine->find(path)->getComponent<RectTransform>();
    }
    // A press and release at one point, a frame each.
    void tap(float x, float y) {
        // The press needs a frame of its own: buttons click on a release that follows a press, and
        // setting both states before one frame would leave just the release to be seen.
        pointer->at(x, y, true);
        frames(1);
        pointer->at(x, y, false);
        frames(1);
    }
    // Gives the first command drawn by the named object, or null if it drew none. Frames rebuild
    // the draw list, so the result should be fetched again after each run of frames.
    const DrawCommand2D* commandOf(const std::string& source) {
        for (const DrawCommand2D& command : ui().drawList().commands())
            if (command.source == source) return &command;
        return nullptr;
    }

    TestPointer* pointer = nullptr;
};

// A canvas made for 1280 x 720 with a 200 x 100 button anchored to the bottom-right corner,
// 20 units in from both edges, and a full-screen shield above everything when shown.
const char* kCornerButton = R"({"name": "ui", "objects": [
    {"name": "Counter", "components": [{"type": "TestCounter"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"matchWidthOrHeight": 0}}],
     "children": [
        {"name": "Safe", "components": [{"type": "RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "fitSafeArea": true}}],
         "children": [
            {"name": "Go", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1],
                    "pivot": [1, 1], "anchoredPosition": [-20, -20], "sizeDelta": [200, 100]}},
                {"type": "Image"},
                {"type": "Button", "fields": {"onClick": [
                    {"target": {"ref": "Counter"}, "operation": "Count"},
                    {"target": {"ref": "Counter"}, "operation": "Count"}]}}]}]},
        {"name": "Shield", "active": false, "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                 "sizeDelta": [0, 0]}},
            {"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}]}]}]})";

TEST_F(RetainedUi, AnchorsScalingAndTheSafeAreaPlaceTheWidgetWhereTheTouchFindsIt) {
    struct Case {
        const char* what;
        Vector2 screen;
        UiRect safe;  // empty: the whole screen
        UiRect expected;
    };
    // The top-left corner follows from the bottom-right one: 1280 - 20 - 200 = 1060 and 720 - 20 -
    // 100 = 600. At twice the width every length doubles, giving 2560 - 40 - 400 = 2120. With the
    // safe area, its edges replace those of the screen: 1180 - 20 - 200 = 960 and 680 - 20 - 100 =
    // 560.
    const Case cases[] = {
        {"reference screen", {1280, 720}, {}, {1060, 600, 200, 100}},
        // Width matched: twice as wide means twice as big, still 20 units from the corner.
        {"scaled up", {2560, 1440}, {}, {2120, 1200, 400, 200}},
        {"scaled down", {640, 360}, {}, {530, 300, 100, 50}},
        // A notch on the right and a home bar below push the button in.
        {"safe area", {1280, 720}, {0, 0, 1180, 680}, {960, 560, 200, 100}},
    };
    openScene(kCornerButton);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui().setScreenSize(c.screen);
        // The case with a safe area stands last in the table, so whatever it leaves set cannot
        // reach another case. A new case without one belongs before it.
        if (c.safe.width > 0) ui().setSafeArea(c.safe);
        frames(1);
        EXPECT_EQ(rectOf("Canvas/Safe/Go").screenRect(), c.expected);
        const Vector2 inside{c.expected.x + 5, c.expected.y + 5};
        EXPECT_NE(ui().topmostAt(inside), nullptr);
        // Five pixels outside the corner there is nothing to hit: the canvas and the Safe panel
        // have no image, and the shield, which would cover the whole screen, is inactive.
        EXPECT_EQ(ui().topmostAt({c.expected.x - 5, c.expected.y - 5}), nullptr);
    }
}

TEST_F(RetainedUi, TheScreenFollowsTheApplicationWheneverItChanges) {
    openScene(kCornerButton);
    Application& application = engine->subsystem<Application>();
    application.setScreen(640, 360);
    frames(1);
    EXPECT_EQ(rectOf("Canvas/Safe/Go").screenRect(), (UiRect{530, 300, 100, 50}));
    // A size set by hand holds while the application's stays the same...
    ui().setScreenSize({2560, 1440});
    // The second frame matters: a system that copied the application's size every frame, changed
    // or not, would have overwritten the size set by hand.
    frames(2);
    EXPECT_EQ(rectOf("Canvas/Safe/Go").screenRect(), (UiRect{2120, 1200, 400, 200}));
    // ...and a resized window takes over again.
    application.setScreen(1280, 720);
    frames(1);
    EXPECT_EQ(ui().screenSize(), Vector2(1280, 720));
    EXPECT_EQ(rectOf("Canvas/Safe/Go").screenRect(), (UiRect{1060, 600, 200, 100}));
}

TEST_F(RetainedUi, AReleaseOnTheButtonRunsEveryBindingOnceAndAReleaseElsewhereNone) {
    openScene(kCornerButton);
    frames(1);
    auto& counter = *engine->find("Counter")->getComponent<Counter>();
    auto& button = *engine->find("Canvas/Safe/Go")->getComponent<Button>();

    // On the 1280 x 720 screen the button spans x 1060 to 1260 and y 600 to 700, so (1100, 650) is
    // well inside it and (500, 300), used further down, is well outside.
    pointer->at(1100, 650, true);
    frames(1);
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(counter.clicks, 0) << "a press alone is no click";
    pointer->at(1100, 650, false);
    frames(1);
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(counter.clicks, 2) << "both bindings, once each";

    // Pressed on the button, dragged off and released: no click.
    pointer->at(1100, 650, true);
    frames(1);
    // The move and the release arrive in the same frame, so the button has to judge by where the
    // release happens and not by where the pointer was last seen held. A click here would raise
    // the count to 4.
    pointer->at(500, 300, false);
    frames(1);
    EXPECT_EQ(counter.clicks, 2);

    // A press that began elsewhere and is released on the button: no click either.
    pointer->at(500, 300, true);
    frames(1);
    pointer->at(1100, 650, false);
    frames(1);
    EXPECT_EQ(counter.clicks, 2);
}

TEST_F(RetainedUi, ThePressedLookAndTheDisabledButtonTintTheButtonsImage) {
    openScene(kCornerButton);
    pointer->at(1100, 650, true);
    frames(1);
    auto& button = *engine->find("Canvas/Safe/Go")->getComponent<Button>();
    EXPECT_EQ(commandOf("Go")->color, button.pressedColor);
    // Disabled in the middle of a press. The release that follows and the full tap after it must
    // both do nothing, and the zero count at the end covers the two together.
    button.interactable = false;
    pointer->at(1100, 650, false);
    frames(1);
    EXPECT_EQ(commandOf("Go")->color, button.disabledColor);
    tap(1100, 650);
    EXPECT_EQ(engine->find("Counter")->getComponent<Counter>()->clicks, 0);
}

TEST_F(RetainedUi, TheTopmostShownWidgetTakesTheTouchAndAHiddenPanelTakesNone) {
    openScene(kCornerButton);
    auto& counter = *engine->find("Counter")->getComponent<Counter>();
    // The shield starts inactive, and a lookup from the engine passes over inactive objects, so it
    // is reached through its parent's transform.
    GameObject& shield = engine->find("Canvas")->transform().find("Shield")->gameObject();
    shield.setActive(true);
    frames(1);
    // The shield has an Image and no Button: being drawn on top is enough to take the touch, even
    // though nothing on it reacts.
    EXPECT_EQ(ui().topmostAt({1100, 650}), shield.getComponent<Image>());
    tap(1100, 650);
    EXPECT_EQ(counter.clicks, 0) << "the shield lies over the button";

    shield.setActive(false);
    frames(1);
    tap(1100, 650);
    EXPECT_EQ(counter.clicks, 2);
}

// Something that reads the screen before the frame lays it out (an input source polled at the
// frame's start) may ask just after a scene load has taken the widgets away.
TEST_F(RetainedUi, TheHitTestFindsNothingOfASceneThatIsGone) {
    openScene(kCornerButton);
    frames(1);
    ASSERT_NE(ui().topmostAt({1100, 650}), nullptr);
    // No frame runs between this load and the query below, so the hit test can't count on a new
    // layout having replaced the old widgets. Adding a frame here would hide the case this test is
    // for.
    openScene(R"({"name": "empty", "objects": []})");
    EXPECT_EQ(ui().topmostAt({1100, 650}), nullptr);
}

// The track runs from x = 100 to 500 and the value from -1 to 3, so 100 pixels of travel are worth
// 1.
const char* kSlider = R"({"name": "ui", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Volume", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [400, 20]}},
            {"type": "Slider", "fields": {"minValue": -1, "maxValue": 3, "value": 1}}]}]}]})";

TEST_F(RetainedUi, SliderValuesStayInRangeAndANotANumberBecomesTheMinimumWithOneLine) {
    openScene(kSlider);
    auto& slider = *engine->find("Canvas/Volume")->getComponent<Slider>();
    struct Case {
        float set;
        bool whole;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs a row of its own because every comparison with it is false, so a plain clamp hands
    // it back unchanged. Infinity does compare and ends at the maximum like any large number. With
    // whole numbers on, 2.4 and 2.6 go to the nearest, 2 and 3.
    const Case cases[] = {{2.5f, false, 2.5f}, {7, false, 3},   {-9, false, -1},
                          {2.4f, true, 2},     {2.6f, true, 3}, {nan, false, -1},
                          {INFINITY, false, 3}};
    for (const Case& c : cases) {
        slider.wholeNumbers = c.whole;
        slider.setValue(c.set);
        EXPECT_EQ(slider.value, c.expected) << "set " << c.set;
    }
    // Written straight into the field, the frame clamps it.
    slider.wholeNumbers = false;
    // Writing the field goes round setValue, so the bad number stays until a frame runs. Two
    // frames are run to show that the warning does not repeat.
    slider.value = nan;
    frames(2);
    EXPECT_EQ(slider.value, -1);
    // The log is not cleared after the loop above, so this single line covers the NaN passed to
    // setValue as well as the one written to the field.
    EXPECT_EQ(log().count(LogLevel::Warning), 1u) << "one line per slider, not one a frame";
}

TEST_F(RetainedUi, DraggingOnASliderSetsTheValueFromThePointersPlace) {
    openScene(kSlider);
    auto& slider = *engine->find("Canvas/Volume")->getComponent<Slider>();
    pointer->at(200, 110, true);  // a quarter along: -1 + 0.25 * 4
    frames(1);
    EXPECT_FLOAT_EQ(slider.value, 0);
    // The height no longer matters once the drag has begun: (450 - 100) / 400 = 0.875 of the way,
    // and -1 + 0.875 * 4 = 2.5.
    pointer->at(450, 300, true);  // dragged off the track keeps following along it
    frames(1);
    EXPECT_FLOAT_EQ(slider.value, 2.5f);
    // Twice the track's length from its left end, which is held to the end of the track and so to
    // the maximum.
    pointer->at(900, 300, true);
    frames(1);
    EXPECT_FLOAT_EQ(slider.value, 3);
    pointer->at(900, 300, false);
    frames(1);
    // The left end of the track would give -1, so a slider still following the pointer after the
    // release would show it clearly.
    pointer->at(100, 110, false);  // moving without a press changes nothing
    frames(1);
    EXPECT_FLOAT_EQ(slider.value, 3);
}

TEST_F(RetainedUi, AFilledImageCoversItsShareOfTheRectangle) {
    // A radial fill sweeps an angle (a dial), so its area is its share only where the sweep ends
    // on a symmetry line: the quarters of any rectangle, the eighths of a square.
    struct Case {
        const char* method;
        float amount;
        Vector2 size;
    };
    // For a radial fill of 400 x 80, the rows keep to quarters. An eighth of that shape would end
    // on a 45 degree line, which is not its diagonal, and would not cover an eighth of the area;
    // the 80 x 80 rows are there for the eighths.
    const Case cases[] = {{"Horizontal", 0.25f, {400, 80}}, {"Vertical", 0.25f, {400, 80}},
                          {"Radial", 0.25f, {400, 80}},     {"Radial", 0.75f, {400, 80}},
                          {"Radial", 0.125f, {80, 80}},     {"Radial", 0.375f, {80, 80}},
                          {"Radial", 0.875f, {80, 80}},     {"Horizontal", 1, {400, 80}},
                          {"Radial", 1, {400, 80}},         {"Vertical", 0, {400, 80}}};
    openScene(R"({"name": "ui", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Bar", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                    "pivot": [0, 0], "anchoredPosition": [100, 200], "sizeDelta": [400, 80]}},
                {"type": "Image"}]}]}]})");
    auto& image = *engine->find("Canvas/Bar")->getComponent<Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.amount));
        image.fillMethodName = c.method;
        image.fillAmount = c.amount;
        engine->find("Canvas/Bar")->getComponent<RectTransform>()->sizeDelta = c.size;
        frames(1);
        const DrawCommand2D* command = commandOf("Bar");
        // An amount of 0 must still give a command, one that covers no area, so a missing command
        // is a failure in every row.
        ASSERT_NE(command, nullptr);
        EXPECT_NEAR(ui().drawList().coveredArea(*command), c.size.x * c.size.y * c.amount, 1);
    }
    // A tenth of a turn ends on the line 36 degrees clockwise from straight up.
    image.fillMethodName = "Radial";
    image.fillAmount = 0.1f;
    engine->find("Canvas/Bar")->getComponent<RectTransform>()->sizeDelta = {80, 80};
    frames(1);
    const DrawCommand2D& dial = *commandOf("Bar");
    // The sweep ends at the last vertex of the command, so this test depends on the order in which
    // the radial fill writes its vertices.
    const Vector2 end =
        ui().drawList().vertices()[dial.firstVertex + dial.vertexCount - 1].position;
    // The image starts at (100, 200) and is 80 x 80, so its middle lies 40 further along both
    // axes.
    const Vector2 centre{140, 240};
    // The arguments are swapped from the usual order, and y is subtracted the other way round
    // because it grows downwards. This measures the angle clockwise from straight up, and 0.1 of
    // 360 degrees is 36.
    EXPECT_NEAR(std::atan2(end.x - centre.x, centre.y - end.y), glm::radians(36.0f), 1e-4);

    // A horizontal quarter is the left quarter.
    image.fillMethodName = "Horizontal";
    image.fillAmount = 0.25f;
    engine->find("Canvas/Bar")->getComponent<RectTransform>()->sizeDelta = {400, 80};
    frames(1);
    const DrawCommand2D& command = *commandOf("Bar");
    // The bar starts at x = 100 and is 400 wide, so a quarter ends at 200. The texture coordinate
    // must stop at 0.25 as well; if it ran to 1, the whole sprite would be pressed into the
    // quarter. The small excess allowed is for float rounding.
    for (uint32_t i = 0; i < command.vertexCount; ++i) {
        const DrawVertex2D& vertex = ui().drawList().vertices()[command.firstVertex + i];
        EXPECT_LE(vertex.position.x, 200.001f);
        EXPECT_LE(vertex.uv.x, 0.25001f) << "the sprite is cut, not squeezed";
    }
}

TEST_F(RetainedUi, BadNumbersAndMissingSpritesAreLoggedOnceByName) {
    openScene(R"({"name": "ui", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Broken", "components": [
                {"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "no_such"}}]}]}]})");
    auto& image = *engine->find("Canvas/Broken")->getComponent<Image>();
    image.fillAmount = std::numeric_limits<float>::quiet_NaN();
    engine->find("Canvas/Broken")->getComponent<RectTransform>()->sizeDelta.x =
        std::numeric_limits<float>::quiet_NaN();
    // Three frames meet the same faults three times, so a message written on every frame would
    // show up as a higher count.
    frames(3);
    int aboutTheSprite = 0, aboutTheWidget = 0;
    // The two checks are independent, so a line naming both the sprite and the object would count
    // towards both totals.
    for (const LogLine& line : log().lines()) {
        if (line.text.find("\"no_such\"") != std::string::npos) ++aboutTheSprite;
        if (line.text.find("\"Broken\"") != std::string::npos) ++aboutTheWidget;
    }
    EXPECT_EQ(aboutTheSprite, 1);
    EXPECT_EQ(aboutTheWidget, 2) << "the fill and the layout, once each";
    const DrawCommand2D* command = commandOf("Broken");
    // Neither the bad numbers nor the missing sprite may make the image vanish: it is still drawn,
    // marked as a placeholder.
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->placeholder);
}

TEST_F(RetainedUi, CanvasesDrawBySortOrderAndTextsScaleWithTheirCanvas) {
    openScene(R"({"name": "ui", "objects": [
        {"name": "Front", "components": [{"type": "Canvas", "fields": {"sortOrder": 2}}],
         "children": [{"name": "FrontTile", "components": [{"type": "Image"}]}]},
        {"name": "Back", "components": [{"type": "Canvas", "fields": {"sortOrder": 1}}],
         "children": [{"name": "BackTile", "components": [
             {"type": "Image"},
             {"type": "Text", "fields": {"text": "Hi", "fontSize": 20, "alignment": "Right"}}]}]}]})");
    // Twice the reference size in both directions, so the canvas scale is 2 and the font size of
    // 20 becomes 40.
    ui().setScreenSize({2560, 1440});
    frames(1);
    const auto& commands = ui().drawList().commands();
    ASSERT_EQ(commands.size(), 3u);
    // Front comes first in the scene text but has the higher sort order, so its tile is drawn
    // last. This shows that the order comes from sortOrder and not from the place in the file.
    EXPECT_EQ(commands[0].source, "BackTile");
    EXPECT_EQ(commands[1].kind, DrawCommand2D::Kind::Text);
    EXPECT_EQ(commands[1].fontSize, 40) << "twice the reference size";
    EXPECT_EQ(commands[1].alignment, TextAlignment::Right);
    EXPECT_EQ(commands[2].source, "FrontTile");
    EXPECT_EQ(ui().topmostAt({100, 100}), engine->find("Front/FrontTile")->getComponent<Image>());

    // Moves Back from 1 to 3, past Front's 2. After one frame both the drawing order and the hit
    // test must have turned over; if they disagreed, a touch would reach a widget that lies
    // underneath.
    engine->find("Back")->getComponent<Canvas>()->sortOrder = 3;
    frames(1);
    EXPECT_EQ(ui().drawList().commands()[0].source, "FrontTile");
    EXPECT_EQ(ui().topmostAt({100, 100}), engine->find("Back/BackTile")->getComponent<Image>());
}

// A behaviour with one immediate-mode button over the corner button of kCornerButton.
class CornerGuiButton : public Behaviour {
public:
    int clicks = 0;
    void onGui() override {
        // Covers x 1100 to 1160 and y 620 to 680, wholly inside the corner button, which leaves a
        // margin around it where the widget alone can be touched.
        if (ImmediateGui::of(*this).button({1100, 620, 60, 60}, "Over")) ++clicks;
    }
};

TEST_F(RetainedUi, AnImmediateGuiControlOverAWidgetTakesThePressFirst) {
    openScene(kCornerButton);
    auto& over = engine->createObject("Overlay").addComponent<CornerGuiButton>();
    auto& counter = *engine->find("Counter")->getComponent<Counter>();
    frames(1);
    tap(1130, 650);  // under both
    EXPECT_EQ(over.clicks, 1);
    EXPECT_EQ(counter.clicks, 0);
    // At x = 1080 the pointer is left of the immediate-mode button but still on the widget, which
    // begins at 1060. Its two bindings then bring the count from 0 to 2, so the earlier press was
    // not kept and delivered late.
    tap(1080, 650);  // the widget alone
    EXPECT_EQ(over.clicks, 1);
    EXPECT_EQ(counter.clicks, 2);
}

}  // namespace
