/*
 * Feeds TouchControls hand-made finger events and checks the stick, look drag and buttons read
 * back from it, with no real touch screen. Positions are fractions of the screen with y down,
 * while the stick's value has y up. Reads follow finger events at once, and endPoll closes a poll:
 * it clears the look drag and lets go of a button whose finger has already lifted. Most tests
 * start from squareControls; those about wide screens, safe insets or overlapping circles set up
 * their own layout or screen.
 */
#include "platform/input/touch_controls.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace kestrel {
namespace {

// One button on the right, a stick of round numbers, on a square screen so that a normalised
// offset is also a distance in screen heights.
TouchLayout testLayout() {
    TouchLayout layout;
    // The order matters: tests address buttons by index, so Fire1 is 0 and Reload is 1.
    layout.buttons = {{"Fire1", {0.8f, 0.5f}, 0.1f}, {"Reload", {0.8f, 0.2f}, 0.05f}};
    layout.stickRadius = 0.1f;
    // A fraction of the radius, not a distance: 0.2 * 0.1 puts the dead zone's edge 0.02 screen
    // heights from the centre.
    layout.stickDeadZone = 0.2f;
    return layout;
}

TouchControls squareControls() {
    TouchControls controls(testLayout());
    controls.setScreen(1, {});
    return controls;
}

void expectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST(TouchControls, StickHasADeadZoneAndStopsAtItsRadius) {
    struct Case {
        const char* what;
        Vector2 offset;  // from where the thumb landed, screen y down
        Vector2 value;   // x right, y up
        Vector2 knob;    // offset of the drawn knob
    };
    // The value is rescaled so that it starts from 0 at the dead zone's edge and reaches 1 at the
    // rim. Half way out is (0.05 / 0.1 - 0.2) / (1 - 0.2) = 0.375, not 0.5. The knob ignores the
    // dead zone and follows the thumb until the radius stops it.
    const std::vector<Case> cases = {
        {"not moved", {0, 0}, {0, 0}, {0, 0}},
        {"inside the dead zone", {0.01f, 0}, {0, 0}, {0.01f, 0}},
        {"on the dead zone's edge", {0, 0.02f}, {0, 0}, {0, 0.02f}},
        {"half way right: rises from the dead zone's edge", {0.05f, 0}, {0.375f, 0}, {0.05f, 0}},
        {"half way down reads negative", {0, 0.05f}, {0, -0.375f}, {0, 0.05f}},
        {"at the rim, up", {0, -0.1f}, {0, 1}, {0, -0.1f}},
        {"far past the rim, left: clamped", {-0.3f, 0}, {-1, 0}, {-0.1f, 0}},
        {"diagonal past the rim keeps its direction",
         {0.3f, -0.3f},
         {0.7071068f, 0.7071068f},
         {0.0707107f, -0.0707107f}},
    };
    const Vector2 landed{0.25f, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh controls for each case, as finger 7 is never lifted and would otherwise still own
        // the stick.
        TouchControls controls = squareControls();
        controls.fingerDown(7, landed);
        controls.fingerMoved(7, landed + c.offset);
        expectNear(controls.stickValue(), c.value);
        const TouchControls::StickView stick = controls.stick();
        EXPECT_TRUE(stick.active);
        expectNear(stick.origin, landed);
        expectNear(stick.knob, landed + c.knob);
    }
}

TEST(TouchControls, StickMeasuresInScreenHeightsOnAWideScreen) {
    TouchControls controls(testLayout());
    controls.setScreen(2, {});
    controls.fingerDown(1, {0.2f, 0.5f});
    // A twentieth of the width on a 2:1 screen is a tenth of the height: the rim.
    controls.fingerMoved(1, {0.25f, 0.5f});
    expectNear(controls.stickValue(), {1, 0});
}

TEST(TouchControls, StickAppearsWhereTheThumbLandsAndGoesWithIt) {
    TouchControls controls = squareControls();
    EXPECT_FALSE(controls.stick().active);
    controls.fingerDown(1, {0.1f, 0.9f});
    controls.fingerMoved(1, {0.15f, 0.9f});
    expectNear(controls.stick().origin, {0.1f, 0.9f});
    expectNear(controls.stickValue(), {0.375f, 0});
    // Lifting the thumb centres the stick straight away; no endPoll is needed for it.
    controls.fingerUp(1);
    EXPECT_FALSE(controls.stick().active);
    expectNear(controls.stickValue(), {0, 0});
    // The next thumb makes a new centre.
    controls.fingerDown(2, {0.3f, 0.3f});
    expectNear(controls.stick().origin, {0.3f, 0.3f});
    expectNear(controls.stickValue(), {0, 0});
}

TEST(TouchControls, EachFingerKeepsTheControlItStartedOn) {
    TouchControls controls = squareControls();
    controls.fingerDown(1, {0.25f, 0.5f});  // the stick
    controls.fingerDown(2, {0.8f, 0.5f});   // Fire1
    controls.fingerDown(3, {0.6f, 0.8f});   // look
    controls.fingerDown(4, {0.1f, 0.1f});   // the stick is taken: owns nothing

    controls.fingerMoved(1, {0.35f, 0.5f});  // stick to the right rim
    controls.fingerMoved(2, {0.1f, 0.9f});   // slides off Fire1 into the stick's half
    controls.fingerMoved(3, {0.7f, 0.7f});   // look drag
    controls.fingerMoved(4, {0.9f, 0.2f});   // over Reload, which it did not start on

    expectNear(controls.stickValue(), {1, 0});
    EXPECT_TRUE(controls.buttonHeld(0)) << "a finger that slides off its button keeps it held";
    EXPECT_FALSE(controls.buttonHeld(1));
    // The drag is the finger's movement since the last poll, (0.7 - 0.6, 0.7 - 0.8), and keeps the
    // screen's y down, unlike the stick.
    expectNear(controls.lookDrag(), {0.1f, -0.1f});
    expectNear(controls.stick().origin, {0.25f, 0.5f});

    // Needed before the lift below: a press made in the current poll stays held until endPoll, so
    // without this Fire1 would still read as held.
    controls.endPoll();
    controls.fingerUp(2);
    EXPECT_FALSE(controls.buttonHeld(0)) << "lifting the finger releases its button";
    expectNear(controls.stickValue(), {1, 0});
    expectNear(controls.lookDrag(), {0, 0});
    controls.fingerUp(1);
    controls.fingerUp(4);
    // Finger 3 is still down, and its drag restarts from where it was at the poll: 0.6 - 0.7 =
    // -0.1 across and nothing down.
    controls.fingerMoved(3, {0.6f, 0.7f});
    expectNear(controls.lookDrag(), {-0.1f, 0});
}

TEST(TouchControls, TwoFingersOnOneButtonHoldItUntilBothLift) {
    TouchControls controls = squareControls();
    controls.fingerDown(1, {0.8f, 0.5f});
    controls.fingerDown(2, {0.82f, 0.52f});
    // Ends the poll in which both presses began, so that from here only a finger still down can
    // hold the button.
    controls.endPoll();
    controls.fingerUp(1);
    EXPECT_TRUE(controls.buttonHeld(0));
    controls.fingerUp(2);
    EXPECT_FALSE(controls.buttonHeld(0));
}

TEST(TouchControls, ATapBetweenPollsIsHeldForOnePoll) {
    TouchControls controls = squareControls();
    controls.fingerDown(1, {0.8f, 0.2f});
    controls.fingerUp(1);
    // The finger is already up, yet the press is kept until endPoll so that a game reading once
    // per poll can't miss a quick tap.
    EXPECT_TRUE(controls.buttonHeld(1));
    EXPECT_TRUE(controls.button(1).pressed);
    controls.endPoll();
    EXPECT_FALSE(controls.buttonHeld(1));
}

TEST(TouchControls, ButtonsSitInsideTheSafeArea) {
    TouchControls controls(testLayout());
    controls.setScreen(1, SafeInsets{.left = 0.1f, .top = 0, .right = 0.1f, .bottom = 0.2f});
    // x: 0.1 + 0.8 * 0.8; y: 0.5 * 0.8.
    expectNear(controls.button(0).centre, {0.74f, 0.4f});
    // This point is 0.06 across and 0.1 down from the moved centre, about 0.117 away and so
    // outside the radius of 0.1.
    controls.fingerDown(1, {0.8f, 0.5f});  // where the button would be without the notch
    EXPECT_FALSE(controls.buttonHeld(0));
    controls.fingerDown(2, {0.74f, 0.4f});
    EXPECT_TRUE(controls.buttonHeld(0));
    EXPECT_EQ(controls.button(0).name, "Fire1");
}

TEST(TouchControls, NearestButtonWinsWhereTwoCirclesOverlap) {
    TouchLayout layout = testLayout();
    layout.buttons = {{"Aim", {0.7f, 0.5f}, 0.1f}, {"Fire1", {0.8f, 0.5f}, 0.1f}};
    TouchControls controls(layout);
    controls.setScreen(1, {});
    // Inside both circles, 0.06 from Aim and 0.04 from Fire1. Aim comes first in the list, so
    // taking the first hit would choose the wrong one.
    controls.fingerDown(1, {0.76f, 0.5f});
    EXPECT_FALSE(controls.buttonHeld(0));
    EXPECT_TRUE(controls.buttonHeld(1));
}

TEST(TouchControls, HiddenControlsIgnoreFingersAndLetGo) {
    TouchControls controls = squareControls();
    controls.fingerDown(1, {0.8f, 0.5f});
    controls.fingerDown(2, {0.25f, 0.5f});
    controls.fingerMoved(2, {0.35f, 0.5f});
    // No endPoll has run since the press, so hiding has to drop the kept tap as well as the
    // fingers.
    controls.setVisible(false);
    EXPECT_FALSE(controls.buttonHeld(0)) << "no tap may survive the hide either";
    EXPECT_FALSE(controls.stick().active);
    controls.fingerDown(3, {0.8f, 0.5f});
    EXPECT_FALSE(controls.buttonHeld(0));
    controls.setVisible(true);
    controls.fingerDown(3, {0.8f, 0.5f});
    EXPECT_TRUE(controls.buttonHeld(0));
}

TEST(TouchControls, SuspendedControlsLetGoAndComeBackAsVisibleAsTheyWere) {
    // Both starting states are tried, because resuming must restore the earlier visibility rather
    // than simply switch the controls on.
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        TouchControls controls = squareControls();
        controls.setVisible(visible);
        controls.fingerDown(1, {0.8f, 0.5f});
        controls.setSuspended(true);
        EXPECT_FALSE(controls.visible()) << "not drawn while suspended";
        EXPECT_FALSE(controls.buttonHeld(0));
        controls.fingerDown(2, {0.8f, 0.5f});
        EXPECT_FALSE(controls.buttonHeld(0)) << "a menu's finger works no game control";
        controls.setSuspended(false);
        EXPECT_EQ(controls.visible(), visible);
        controls.fingerDown(3, {0.8f, 0.5f});
        EXPECT_EQ(controls.buttonHeld(0), visible);
    }
}

TEST(TouchControls, FingersPastTheLimitAreIgnoredAndAStaleFingerStartsOver) {
    TouchControls controls = squareControls();
    for (FingerId id = 0; id < FingerId(TouchControls::kMaxFingers); ++id)
        controls.fingerDown(id, {0.6f, 0.9f});  // look fingers, filling every slot
    // This lands on Fire1's centre, so only the lack of a free slot keeps the button from being
    // held.
    controls.fingerDown(100, {0.8f, 0.5f});
    controls.endPoll();
    EXPECT_FALSE(controls.buttonHeld(0));
    controls.fingerUp(100);  // unknown: nothing happens

    // Finger 0 comes down again without a lift: it now owns Fire1, not look.
    controls.fingerDown(0, {0.8f, 0.5f});
    // Were finger 0 still a look finger, this move would leave a drag for the last check to find.
    controls.fingerMoved(0, {0.9f, 0.9f});
    EXPECT_TRUE(controls.buttonHeld(0));
    expectNear(controls.lookDrag(), {0, 0});
}

TEST(TouchControls, DefaultLayoutHasEveryControlWithNoOverlapOnAWideScreen) {
    TouchControls controls;
    controls.setScreen(16.0f / 9.0f, {});
    std::vector<std::string> names;
    for (std::size_t i = 0; i < controls.buttonCount(); ++i) {
        const auto a = controls.button(i);
        names.emplace_back(a.name);
        EXPECT_GE(a.centre.x, controls.layout().stickArea.size.x) << a.name << " is off the right";
        for (std::size_t j = i + 1; j < controls.buttonCount(); ++j) {
            const auto b = controls.button(j);
            // Radii are in screen heights, so the x distance is scaled by the aspect first: 0.1 of
            // the width is about 0.178 heights.
            const Vector2 apart((a.centre.x - b.centre.x) * 16.0f / 9.0f, a.centre.y - b.centre.y);
            EXPECT_GT(glm::length(apart), a.radius + b.radius) << a.name << " and " << b.name;
        }
    }
    // Compares order as well as names, since callers reach buttons by index.
    EXPECT_EQ(names, (std::vector<std::string>{"Fire1", "Aim", "Reload", "Jump", "Crouch",
                                               "ThrowGrenade", "Melee", "CycleWeapons"}));
}

}  // namespace
}  // namespace kestrel
