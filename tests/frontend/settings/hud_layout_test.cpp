// The HUD layout: the guards that keep every control whole on the screen and inside its safe
// area (however it was dragged or stored) and clear of the other controls, snapping, one layout a
// screen shape, the editor worked by a finger and by the mouse, and the touch controls reading
// the result.

#include "frontend/settings/hud_layout.h"

#include <cmath>
#include <memory>

#include "frontend/settings/layout_editing.h"
#include "frontend/settings/settings.h"
#include "platform/input/device_input.h"
#include "platform/input/input.h"
#include "platform/input/touch_controls.h"
#include "platform/profile/profile_store.h"
#include "platform/ui/ui_system.h"
#include "platform/window/application.h"
#include "support/engine_fixture.h"
#include "support/test_pointer.h"

using namespace kestrel;

namespace {

// Every control lies whole inside the safe area: circles by their rim, areas by their edges.
void expectInside(const HudLayout& layout, const HudScreen& screen) {
    const float slack = 0.5f;  // pixels
    for (const TouchPlace& place : layout.places) {
        const float x = screen.safeX + place.position.x * screen.safeWidth;
        const float y = screen.safeY + place.position.y * screen.safeHeight;
        const float r = place.radius * screen.height;
        EXPECT_GE(x - r, screen.safeX - slack) << place.name;
        EXPECT_GE(y - r, screen.safeY - slack) << place.name;
        EXPECT_LE(x + r, screen.safeX + screen.safeWidth + slack) << place.name;
        EXPECT_LE(y + r, screen.safeY + screen.safeHeight + slack) << place.name;
    }
    for (const TouchArea* area : {&layout.stickArea, &layout.lookArea}) {
        EXPECT_GE(area->position.x, 0);
        EXPECT_GE(area->position.y, 0);
        EXPECT_LE(area->position.x + area->size.x, 1 + 1e-5);
        EXPECT_LE(area->position.y + area->size.y, 1 + 1e-5);
    }
}

// Every round control is clear of every other (touching is clear).
void expectApart(const HudLayout& layout, const HudScreen& screen) {
    for (const TouchPlace& place : layout.places)
        EXPECT_LE(overlapOf(layout, place.name, screen), 0.5f) << place.name;
}

Vector2 centreOf(const UiRect& box) {
    return {box.x + box.width / 2, box.y + box.height / 2};
}

const HudScreen kWide{1280, 720, 0, 0, 1280, 720};
const HudScreen kNarrow{800, 480, 0, 0, 800, 480};
// A phone with a notch on the left and rounded corners below.
const HudScreen kNotched{2400, 1080, 120, 0, 2220, 1040};

TEST(HudLayoutGuard, ControlsPushedOffTheScreenOrIntoTheNotchComeBackInside) {
    struct Case {
        const char* name;
        Vector2 position;
        float radius;
    };
    const Case cases[] = {
        {"off the left", {-0.5f, 0.5f}, 0.1f},
        {"off the right", {1.7f, 0.5f}, 0.1f},
        {"above the top", {0.5f, -3}, 0.1f},
        {"below the bottom", {0.5f, 1.2f}, 0.1f},
        {"rim over the edge", {0.99f, 0.99f}, 0.15f},
        {"too big", {0.5f, 0.5f}, 5},
        {"too small", {0.5f, 0.5f}, 0},
        {"not a number", {NAN, 0.5f}, NAN},
    };
    for (const HudScreen& screen : {kWide, kNarrow, kNotched}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            HudLayout layout = defaultHudLayout();
            *layout.find("Fire1") = {"Fire1", c.position, c.radius};
            layout.stickArea = {{-0.4f, 0.2f}, {3, 0.01f}};
            keepInsideSafeArea(layout, screen);
            expectInside(layout, screen);
            EXPECT_GE(layout.find("Fire1")->radius, kMinControlRadius);
            EXPECT_LE(layout.find("Fire1")->radius, kMaxControlRadius);
        }
    }
}

TEST(HudLayoutGuard, TheDefaultLayoutFitsEveryScreenShapeUnchangedWhereItAlreadyFits) {
    for (const HudScreen& screen : {kWide, kNarrow, kNotched}) {
        HudLayout layout = defaultHudLayout();
        keepInsideSafeArea(layout, screen);
        expectInside(layout, screen);
    }
    HudLayout wide = defaultHudLayout();
    keepInsideSafeArea(wide, kWide);
    EXPECT_EQ(wide, defaultHudLayout()) << "the game's own layout needs no guarding at 16:9";
}

TEST(HudLayoutEditing, DragsSnapResizesFollowTheCornerAndNothingLeavesTheSafeArea) {
    LayoutEditing editing(defaultHudLayout(), kNotched, false);
    const TouchPlace fire = *editing.layout().find("Fire1");
    const UiRect box = editing.placeBox(fire);
    const Vector2 centre{box.x + box.width / 2, box.y + box.height / 2};

    editing.press(centre);
    EXPECT_EQ(editing.held(), "Fire1");
    editing.drag(centre + Vector2(-700, -101));  // to a free place
    EXPECT_TRUE(editing.release());
    const TouchPlace moved = *editing.layout().find("Fire1");
    EXPECT_LT(moved.position.x, fire.position.x);
    EXPECT_NEAR(std::remainder(moved.position.x, kSnapStep), 0, 1e-4) << "snapped";
    EXPECT_NEAR(std::remainder(moved.position.y, kSnapStep), 0, 1e-4);

    // Flung off the far corner: it stops at the safe area's edge, clear of the notch.
    const UiRect now = editing.placeBox(moved);
    editing.press({now.x + now.width / 2, now.y + now.height / 2});
    editing.drag({-5000, 5000});
    editing.release();
    expectInside(editing.layout(), kNotched);

    // The corner handle resizes; pulled far out, the control stops at its largest.
    const UiRect grown = editing.placeBox(*editing.layout().find("Fire1"));
    const UiRect handle = LayoutEditing::handleOf(grown);
    editing.press({handle.x + handle.width / 2, handle.y + handle.height / 2});
    EXPECT_EQ(editing.held(), "Fire1");
    editing.drag({handle.x + 3000, handle.y - 3000});
    editing.release();
    EXPECT_FLOAT_EQ(editing.layout().find("Fire1")->radius, kMaxControlRadius);
    expectInside(editing.layout(), kNotched);

    // A press on no control takes the area under it; a press that moves nothing changes nothing.
    editing.press({kNotched.safeX + 40, 300});
    EXPECT_EQ(editing.held(), "stick");
    EXPECT_FALSE(editing.release());
}

TEST(HudLayoutEditing, AControlDraggedOntoAnotherStopsAgainstItAndGoesOnOnlyToAFreePlace) {
    for (const HudScreen& screen : {kWide, kNarrow, kNotched}) {
        for (bool mirrored : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << screen.width << "x" << screen.height << (mirrored ? " mirrored" : ""));
            LayoutEditing editing(defaultHudLayout(), screen, mirrored);
            expectApart(editing.layout(), screen);
            const Vector2 jump = centreOf(editing.placeBox(*editing.layout().find("Jump")));
            const Vector2 reload = centreOf(editing.placeBox(*editing.layout().find("Reload")));
            // Across the screen, straight over the reload control beside it, in small steps.
            const Vector2 free{screen.safeX + screen.safeWidth / 2, reload.y};
            editing.press(jump);
            ASSERT_EQ(editing.held(), "Jump");
            float nearest = INFINITY;  // of the pointer to reload's centre
            Vector2 whileOnReload{};   // where jump was then
            for (int step = 1; step <= 60; ++step) {
                const Vector2 at = jump + (free - jump) * (float(step) / 60);
                editing.drag(at);
                ASSERT_NO_FATAL_FAILURE(expectApart(editing.layout(), screen));
                if (std::abs(at.x - reload.x) < nearest) {
                    nearest = std::abs(at.x - reload.x);
                    whileOnReload = centreOf(editing.placeBox(*editing.layout().find("Jump")));
                }
            }
            // With the pointer on the reload control, jump waited beside it, on its own side,
            // touching it within a snapping step.
            const float reach =
                (editing.layout().find("Jump")->radius + editing.layout().find("Reload")->radius) *
                screen.height;
            const float gap = std::abs(whileOnReload.x - reload.x);
            EXPECT_GE(gap, reach - 0.5f);
            EXPECT_LE(gap, reach + kSnapStep * screen.safeWidth);
            EXPECT_EQ(whileOnReload.x > reload.x, jump.x > reload.x);
            EXPECT_TRUE(editing.release());
            EXPECT_FLOAT_EQ(editing.layout().find("Jump")->position.x, 0.5f)
                << "past its neighbour, it lands where it was taken";
            expectInside(editing.layout(), screen);

            // Grown by its corner into the controls around it, fire stops at the first it
            // touches, short of its largest size.
            const UiRect fire = editing.placeBox(*editing.layout().find("Fire1"));
            const UiRect handle = LayoutEditing::handleOf(fire);
            const Vector2 grip = centreOf(handle);
            editing.press(grip);
            ASSERT_EQ(editing.held(), "Fire1");
            for (int step = 1; step <= 40; ++step)
                editing.drag(grip + Vector2(mirrored ? -8.0f : 8.0f, 8) * float(step));
            editing.release();
            expectApart(editing.layout(), screen);
            EXPECT_GT(editing.layout().find("Fire1")->radius, fire.width / 2 / screen.height)
                << "it grew";
            expectInside(editing.layout(), screen);
        }
    }
}

TEST(HudLayoutEditing, ControlsStoredOnTopOfEachOtherCanBePulledApartButNotPushedDeeper) {
    HudLayout stacked = defaultHudLayout();
    stacked.find("Jump")->position = stacked.find("Reload")->position + Vector2(0.03f, 0);
    LayoutEditing editing(stacked, kWide, false);
    const float start = overlapOf(editing.layout(), "Jump", kWide);
    ASSERT_GT(start, 20);
    const Vector2 jump = centreOf(editing.placeBox(*editing.layout().find("Jump")));
    editing.press(jump);
    editing.drag(jump - Vector2(40, 0));  // deeper into reload
    EXPECT_FLOAT_EQ(overlapOf(editing.layout(), "Jump", kWide), start) << "not taken";
    editing.drag(jump + Vector2(60, 0));  // away from it
    EXPECT_LT(overlapOf(editing.layout(), "Jump", kWide), start);
    EXPECT_TRUE(editing.release());
}

TEST(HudLayoutEditing, TheLeftHandEditsTheMirroredLayoutItWillPlayWith) {
    LayoutEditing editing(defaultHudLayout(), kWide, true);
    const UiRect box = editing.placeBox(*editing.layout().find("Fire1"));
    EXPECT_LT(box.x, kWide.width / 2) << "fire shows on the left";
    editing.press({box.x + box.width / 2, box.y + box.height / 2});
    editing.drag({box.x + box.width / 2 - 100, box.y + box.height / 2});
    editing.release();
    // Moved left on screen is further from the stored (right-handed) left edge's mirror.
    EXPECT_GT(editing.layout().find("Fire1")->position.x,
              defaultHudLayout().find("Fire1")->position.x);
}

TEST(HudLayoutStore, OneLayoutAScreenShapeAndAnUnreadableOneReadsAsTheDefault) {
    Log log;
    ProfileStore profile(log);
    HudLayout wide = defaultHudLayout();
    wide.find("Jump")->position = {0.5f, 0.5f};
    saveHudLayout(profile, kWide, wide);
    EXPECT_EQ(loadHudLayout(profile, kWide), wide);
    // Another shape has a layout of its own: the default, until the player makes one.
    HudLayout narrow = loadHudLayout(profile, kNarrow);
    HudLayout expected = defaultHudLayout();
    keepInsideSafeArea(expected, kNarrow);
    EXPECT_EQ(narrow, expected);
    EXPECT_NE(hudLayoutKey(kWide), hudLayoutKey(kNarrow));
    EXPECT_EQ(hudLayoutKey(kWide), hudLayoutKey({1920, 1080, 0, 0, 1920, 1080})) << "same shape";
    for (const char* bad : {"", "garbage", "Fire1 0.5", "Fire1 0.1 0.1 0.1;Unknown 1 1 1;"}) {
        profile.setString(hudLayoutKey(kWide), bad);
        EXPECT_EQ(loadHudLayout(profile, kWide), defaultHudLayout()) << bad;
    }
    // A layout stored by hand with a control off the screen is guarded as it is read.
    HudLayout off = defaultHudLayout();
    off.find("Pause")->position = {3, -1};
    profile.setString(hudLayoutKey(kWide), encodeHudLayout(off));
    expectInside(loadHudLayout(profile, kWide), kWide);
    resetHudLayout(profile, kWide);
    EXPECT_EQ(loadHudLayout(profile, kWide), defaultHudLayout());
}

TEST(TouchPreferencesTest, TheTouchControlsReadTheLayoutSizeAndHand) {
    TouchControls controls;
    controls.setScreen(16.0f / 9.0f, {});
    TouchPreferences preferences;
    preferences.places = {{"Fire1", {0.3f, 0.3f}, 0.1f}};
    preferences.size = 1.5f;
    preferences.opacity = 0.4f;
    preferences.version = 1;
    controls.setPreferences(preferences);
    EXPECT_FLOAT_EQ(controls.opacity(), 0.4f);
    EXPECT_NEAR(controls.button(0).radius, 0.15f, 1e-6) << "its own radius, times the size";
    controls.fingerDown(1, {0.3f, 0.3f});
    EXPECT_TRUE(controls.buttonHeld(0)) << "fire is where the player put it";
    controls.fingerUp(1);
    controls.endPoll();

    preferences.leftHanded = true;
    preferences.version = 2;
    controls.setPreferences(preferences);
    EXPECT_NEAR(controls.button(0).centre.x, 0.7f, 1e-6) << "mirrored";
    controls.fingerDown(2, {0.9f, 0.5f});
    EXPECT_TRUE(controls.stick().active) << "the stick is on the right for the left hand";
    controls.fingerUp(2);
    controls.fingerDown(3, {0.25f, 0.2f});
    controls.fingerMoved(3, {0.3f, 0.2f});
    EXPECT_GT(controls.lookDrag().x, 0) << "and the look on the left";
}

// How a test works the editor: a finger on the screen, the mouse (as itself, or standing in for
// a finger), or a pointer set by hand; positions in screen pixels of 1280 x 720, y down.
struct Hand {
    const char* name;
    enum class Kind { Finger, Mouse, MouseAsFinger, Pointer } kind;
};

class EditorHand {
public:
    EditorHand(Engine& engine, Hand::Kind kind) : kind_(kind) {
        if (kind == Hand::Kind::Pointer) {
            auto pointer = std::make_unique<TestPointer>(720);
            pointer_ = pointer.get();
            engine.input().addSource(std::move(pointer));
        } else {
            auto device = std::make_unique<DeviceInput>(
                DeviceInputOptions{.mouseIsFinger = kind == Hand::Kind::MouseAsFinger});
            device_ = device.get();
            engine.input().addSource(std::move(device));
        }
    }
    void down(Vector2 at) {
        if (pointer_) return pointer_->at(at.x, at.y, true);
        last_ = at;
        if (kind_ == Hand::Kind::Finger) return device_->fingerDown(1, at.x / 1280, at.y / 720);
        device_->mouseMoved(0, 0, at.x / 1280, at.y / 720);
        device_->mouseButtonDown(MouseButton::Left, at.x / 1280, at.y / 720);
    }
    void move(Vector2 at) {
        if (pointer_) return pointer_->at(at.x, at.y, true);
        if (kind_ == Hand::Kind::Finger) return device_->fingerMoved(1, at.x / 1280, at.y / 720);
        device_->mouseMoved(at.x - last_.x, at.y - last_.y, at.x / 1280, at.y / 720);
        last_ = at;
    }
    void up(Vector2 at) {
        if (pointer_) return pointer_->at(at.x, at.y, false);
        if (kind_ == Hand::Kind::Finger) return device_->fingerUp(1, at.x / 1280, at.y / 720);
        device_->mouseButtonUp(MouseButton::Left, at.x / 1280, at.y / 720);
    }

private:
    Hand::Kind kind_;
    TestPointer* pointer_ = nullptr;
    DeviceInput* device_ = nullptr;
    Vector2 last_{};
};

// The editor in a scene, worked by each hand: the jump control dragged across the screen over
// the reload control beside it never lies on it, lands in the free place it is let go of, and
// the touch layer's preferences follow at once.
TEST(HudLayoutEditorScene, EachHandDragsAControlPastItsNeighbourAndTheTouchLayerFollows) {
    const Hand hands[] = {{"a finger", Hand::Kind::Finger},
                          {"the mouse", Hand::Kind::Mouse},
                          {"the mouse standing in for a finger", Hand::Kind::MouseAsFinger},
                          {"a pointer set by hand", Hand::Kind::Pointer}};
    for (const Hand& hand : hands) {
        SCOPED_TRACE(hand.name);
        resetRunState();
        EngineOptions options;
        options.echoLog = false;
        Engine engine(options);
        engine.makeCurrent();
        EditorHand editor(engine, hand.kind);
        ASSERT_TRUE(engine
                        .openSceneText(R"({"name": "Edit", "objects": [{"name": "Canvas",
            "components": [{"type": "Canvas"}], "children": [{"name": "Editor", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
            {"type": "Image"}, {"type": "HudLayoutEditor"}]}]}]})",
                                       "edit.json")
                        .ok());
        engine.runFrames(1);
        Settings& settings = engine.subsystem<Settings>();
        const HudScreen screen = settings.screen();
        ASSERT_EQ(screen.width, 1280);
        LayoutEditing view(settings.layout(), screen, false);
        const Vector2 from = centreOf(view.placeBox(*view.layout().find("Jump")));
        const Vector2 reload = centreOf(view.placeBox(*view.layout().find("Reload")));
        auto drag = [&](Vector2 start, Vector2 end) {
            editor.down(start);
            engine.runFrames(1);
            for (int step = 1; step <= 20; ++step) {
                editor.move(start + (end - start) * (float(step) / 20));
                engine.runFrames(1);
            }
            editor.up(end);
            engine.runFrames(2);
        };
        // Let go on the reload control: jump stays beside it, on its own side.
        drag(from, reload);
        ASSERT_NO_FATAL_FAILURE(expectApart(settings.layout(), screen));
        EXPECT_LT(settings.layout().find("Jump")->position.x,
                  view.layout().find("Jump")->position.x)
            << "it moved up to reload";
        EXPECT_GT(settings.layout().find("Jump")->position.x,
                  settings.layout().find("Reload")->position.x);
        // Taken again, over reload to the free middle of the screen.
        const Vector2 now = centreOf(LayoutEditing(settings.layout(), screen, false)
                                         .placeBox(*settings.layout().find("Jump")));
        const Vector2 to{screen.safeWidth / 2, from.y};
        drag(now, to);
        const TouchPlace& placed = *settings.layout().find("Jump");
        EXPECT_FLOAT_EQ(placed.position.x, snapped(to.x / screen.safeWidth, kSnapStep));
        expectApart(settings.layout(), screen);
        bool found = false;
        for (const TouchPlace& place : engine.input().touchPreferences().places)
            if (place.name == "Jump") {
                found = true;
                EXPECT_EQ(place, placed) << "the touch layer has the new place";
            }
        EXPECT_TRUE(found);
    }
}

}  // namespace
