/*
 * Drives a DeviceInput with raw device events and checks what the game then reads from Input by
 * name. Events gather in the device between frames, a frame of the rig hands them over, and
 * buttons, axes, keys and the pointer are read afterwards. Keyboard, mouse and touch meet in the
 * same named controls. Device positions are fractions of the screen counted from the top left. The
 * options given to the rig decide whether the mouse acts as a finger and when the touch controls
 * show.
 */
#include "platform/input/device_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/device_rig.h"
#include "platform/input/input.h"

namespace kestrel {
namespace {

// The key test goes through this whole list for each row, so a key that sets off a second,
// unexpected button fails too.
const std::vector<std::string> kButtonNames = {"Fire1",  "Aim",  "Reload", "ThrowGrenade", "Melee",
                                               "Crouch", "Jump", "Fire2",  "CycleWeapons"};

TEST(DeviceInput, KeysAndMouseButtonsFeedTheGamesNames) {
    struct Case {
        const char* what;
        std::function<void(DeviceEvents&)> events;
        std::vector<std::string> held;
        // A row gives just what it expects to be on; members it leaves out mean 0 or not held.
        float horizontal = 0, vertical = 0, cycle = 0;
        bool escape = false, space = false;
    };
    // codes is captured by value, because the returned function runs long after this parameter is
    // gone.
    const auto keys = [](std::vector<KeyCode> codes) {
        return [codes](DeviceEvents& e) {
            for (KeyCode code : codes)
                e.keyDown(code);
        };
    };
    // CycleWeapons is both a button and an axis: E gives the button and +1, while Q gives -1 on
    // the axis alone.
    const std::vector<Case> cases = {
        {"W walks forward", keys({KeyCode::W}), {}, 0, 1},
        {"S walks back", keys({KeyCode::S}), {}, 0, -1},
        {"W and S together cancel", keys({KeyCode::W, KeyCode::S}), {}, 0, 0},
        {"A strafes left", keys({KeyCode::A}), {}, -1, 0},
        {"the right arrow strafes right", keys({KeyCode::Right}), {}, 1, 0},
        {"D and W at once", keys({KeyCode::D, KeyCode::W}), {}, 1, 1},
        {"left button fires",
         [](DeviceEvents& e) { e.mouseButtonDown(MouseButton::Left, 0.5f, 0.5f); },
         {"Fire1"}},
        {"right button aims",
         [](DeviceEvents& e) { e.mouseButtonDown(MouseButton::Right, 0.5f, 0.5f); },
         {"Aim"}},
        {"R G V C",
         keys({KeyCode::R, KeyCode::G, KeyCode::V, KeyCode::C}),
         {"Reload", "ThrowGrenade", "Melee", "Crouch"}},
        {"Space jumps and is the Space key",
         keys({KeyCode::Space}),
         {"Jump"},
         0,
         0,
         0,
         false,
         true},
        {"either Shift runs", keys({KeyCode::RightShift}), {"Fire2"}},
        {"E cycles forward on the button", keys({KeyCode::E}), {"CycleWeapons"}, 0, 0, 1},
        {"Q steps back on the axis only", keys({KeyCode::Q}), {}, 0, 0, -1},
        {"Escape is the back key", keys({KeyCode::Escape}), {}, 0, 0, 0, true},
        {"an unbound key does nothing", keys({KeyCode::Z}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, so that no key held in one row reaches the next.
        DeviceRig devices;
        // An empty frame before the events, so the press falls between two frames and reads as
        // buttonDown in the second.
        devices.frame();
        c.events(*devices.device);
        devices.frame();
        const Input& input = devices.input;
        for (const std::string& name : kButtonNames) {
            const bool expected = std::find(c.held.begin(), c.held.end(), name) != c.held.end();
            EXPECT_EQ(input.button(name), expected) << name;
            EXPECT_EQ(input.buttonDown(name), expected) << name;
        }
        EXPECT_EQ(input.axisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(input.axisRaw("Vertical"), c.vertical);
        EXPECT_EQ(input.axisRaw("CycleWeapons"), c.cycle);
        EXPECT_EQ(input.key(Key::Escape), c.escape);
        EXPECT_EQ(input.key(Key::Space), c.space);
    }
}

TEST(DeviceInput, MouseMotionLooksByScaledDeltasForOneFrame) {
    DeviceRig devices;
    devices.frame();
    // Motion between two frames adds up: x is 10 + 20 = 30 and y is 4 - 24 = -20. At 0.1 per unit,
    // with y turned over because device y grows downwards, that gives 3 and 2.
    devices.device->mouseMoved(10, 4, 0.5f, 0.5f);
    devices.device->mouseMoved(20, -24, 0.5f, 0.5f);
    devices.device->wheel(-1);
    devices.frame();
    EXPECT_FLOAT_EQ(devices.input.axis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(devices.input.axis("Mouse Y"), 2) << "moving up the screen looks up";
    EXPECT_FLOAT_EQ(devices.input.axisRaw("Mouse ScrollWheel"), -1);
    // No motion came since, so the sum must have been cleared with the last frame, or the view
    // would keep turning.
    devices.frame();
    EXPECT_EQ(devices.input.axis("Mouse X"), 0);
    EXPECT_EQ(devices.input.axis("Mouse Y"), 0);
}

// Held, pressed-this-frame and released-this-frame through the device, including a press and
// release that both arrive between two frames, and a key's auto-repeat.
TEST(DeviceInput, EdgesFollowTheFramesTheDeviceStateIsReadIn) {
    DeviceRig devices;
    DeviceInput& device = *devices.device;
    const Vector2 fire = devices.centreOf("Fire1");
    // Eight groups of events, each followed by one frame, so each trace below has eight marks. The
    // R key, the Escape key and a finger on Fire1 go through the same course and must give the
    // same traces.
    const std::vector<std::function<void()>> beforeFrame = {
        [] {},
        [&] {
            device.keyDown(KeyCode::R);
            device.keyDown(KeyCode::Escape);
            device.fingerDown(1, fire.x, fire.y);
        },
        [] {},
        [&] {
            device.keyUp(KeyCode::R);
            device.keyUp(KeyCode::Escape);
            device.fingerUp(1, fire.x, fire.y);
        },
        [&] {
            // Down and up before the same frame: the fifth frame reads held and down, and the
            // release is put off to the sixth, so a quick tap is not lost.
            device.keyDown(KeyCode::R);
            device.keyUp(KeyCode::R);
            device.keyDown(KeyCode::Escape);
            device.keyUp(KeyCode::Escape);
            device.fingerDown(2, fire.x, fire.y);
            device.fingerUp(2, fire.x, fire.y);
        },
        [] {},
        [&] {
            // The second keyDown makes no new press, and the one keyUp in the last group is enough
            // to release.
            device.keyDown(KeyCode::R);
            device.keyDown(KeyCode::R);  // auto-repeat
            device.keyDown(KeyCode::Escape);
            device.fingerDown(3, fire.x, fire.y);
        },
        [&] {
            device.keyUp(KeyCode::R);
            device.keyUp(KeyCode::Escape);
            device.fingerUp(3, fire.x, fire.y);
        },
    };
    std::string held, down, up, escape, escapeDown, escapeUp, fire1, fire1Down, fire1Up;
    const auto mark = [](std::string& trace, bool on) { trace += on ? '#' : '.'; };
    for (const auto& events : beforeFrame) {
        events();
        devices.frame();
        const Input& input = devices.input;
        mark(held, input.button("Reload"));
        mark(down, input.buttonDown("Reload"));
        mark(up, input.buttonUp("Reload"));
        mark(escape, input.key(Key::Escape));
        mark(escapeDown, input.keyDown(Key::Escape));
        mark(escapeUp, input.keyUp(Key::Escape));
        mark(fire1, input.button("Fire1"));
        mark(fire1Down, input.buttonDown("Fire1"));
        mark(fire1Up, input.buttonUp("Fire1"));
    }
    EXPECT_EQ(held, ".##.#.#.");
    EXPECT_EQ(down, ".#..#.#.");
    EXPECT_EQ(up, "...#.#.#");
    EXPECT_EQ(escape, ".##.#.#.");
    EXPECT_EQ(escapeDown, ".#..#.#.");
    EXPECT_EQ(escapeUp, "...#.#.#");
    EXPECT_EQ(fire1, ".##.#.#.");
    EXPECT_EQ(fire1Down, ".#..#.#.");
    EXPECT_EQ(fire1Up, "...#.#.#");
}

TEST(DeviceInput, FocusLostReleasesEverythingHeld) {
    DeviceRig devices;
    DeviceInput& device = *devices.device;
    const Vector2 fire = devices.centreOf("Fire1");
    device.keyDown(KeyCode::W);
    device.keyDown(KeyCode::Escape);
    device.mouseButtonDown(MouseButton::Right, 0.5f, 0.5f);
    // Finger 1 drags the stick to the right by 0.2, which drives Horizontal to 1, while finger 2
    // holds the Fire1 button.
    device.fingerDown(1, 0.2f, 0.5f);
    device.fingerMoved(1, 0.4f, 0.5f);
    device.fingerDown(2, fire.x, fire.y);
    devices.frame();
    ASSERT_TRUE(devices.input.button("Aim"));
    ASSERT_TRUE(devices.input.button("Fire1"));
    ASSERT_EQ(devices.input.axisRaw("Horizontal"), 1);

    // A press that came just before the loss must not reach the game either.
    device.keyDown(KeyCode::R);
    device.mouseMoved(50, 0, 0.5f, 0.5f);
    // This has to drop both what is held and what still waits for a frame, here the R press and 50
    // units of mouse motion.
    device.focusLost();
    devices.frame();
    const Input& input = devices.input;
    for (const std::string& name : kButtonNames)
        EXPECT_FALSE(input.button(name)) << name;
    // The game gets the normal release edge, so code that waits for buttonUp or keyUp is not left
    // hanging.
    EXPECT_TRUE(input.buttonUp("Aim"));
    EXPECT_TRUE(input.buttonUp("Fire1"));
    EXPECT_TRUE(input.keyUp(Key::Escape));
    EXPECT_EQ(input.axisRaw("Vertical"), 0);
    EXPECT_EQ(input.axisRaw("Horizontal"), 0);
    EXPECT_EQ(input.axis("Mouse X"), 0);
    EXPECT_FALSE(device.touch().stick().active);

    // The releases that arrive late, and fingers lifted after the loss, change nothing.
    device.keyUp(KeyCode::W);
    device.fingerUp(1, 0.4f, 0.5f);
    devices.frame();
    EXPECT_FALSE(input.buttonDown("Fire1"));
}

TEST(DeviceInput, TouchAndKeysReachTheSameNames) {
    DeviceRig devices;
    DeviceInput& device = *devices.device;
    const Vector2 fire = devices.centreOf("Fire1");
    const float radius = device.touch().layout().stickRadius;
    devices.frame();
    device.fingerDown(1, 0.2f, 0.5f);
    // Device y counts from the top, so up is a smaller y. A drag of one full radius is the full
    // deflection, 1.
    device.fingerMoved(1, 0.2f, 0.5f - radius);  // stick up to the rim
    device.fingerDown(2, fire.x, fire.y);
    device.fingerDown(3, 0.6f, 0.2f);
    // This finger started off the stick and the buttons, so it looks: 0.01 right and 0.02 up, at a
    // touch scale of 100, give 1 and 2. The differences carry float rounding, hence the tolerance
    // below.
    device.fingerMoved(3, 0.61f, 0.18f);  // look right and up
    device.keyDown(KeyCode::A);
    devices.frame();
    const Input& input = devices.input;
    EXPECT_FLOAT_EQ(input.axisRaw("Vertical"), 1);
    EXPECT_EQ(input.axisRaw("Horizontal"), -1) << "the key, the stick giving nothing sideways";
    EXPECT_TRUE(input.buttonDown("Fire1"));
    EXPECT_NEAR(input.axis("Mouse X"), 1, 1e-5);
    EXPECT_NEAR(input.axis("Mouse Y"), 2, 1e-5);
}

TEST(DeviceInput, WithTouchTheMouseIsOneFinger) {
    DeviceRig devices(DeviceInputOptions{.mouseIsFinger = true});
    DeviceInput& device = *devices.device;
    const Vector2 fire = devices.centreOf("Fire1");
    const float radius = device.touch().layout().stickRadius;
    devices.frame();
    device.mouseMoved(40, 0, 0.2f, 0.5f);  // hovering: no finger, no look
    device.mouseButtonDown(MouseButton::Left, 0.2f, 0.5f);
    // With the button down the mouse drags the stick by its position; the delta of 30 must not
    // reach Mouse X.
    device.mouseMoved(30, 0, 0.2f + radius, 0.5f);
    devices.frame();
    EXPECT_FLOAT_EQ(devices.input.axisRaw("Horizontal"), 1);
    EXPECT_EQ(devices.input.axis("Mouse X"), 0);
    EXPECT_FALSE(devices.input.button("Fire1")) << "the left button is a finger, not fire";

    // The lift and the new press arrive before one frame. The first lets go of the stick and the
    // second starts a new touch on Fire1, so both show in the same frame.
    device.mouseButtonUp(MouseButton::Left, 0.2f + radius, 0.5f);
    device.mouseButtonDown(MouseButton::Left, fire.x, fire.y);
    devices.frame();
    EXPECT_EQ(devices.input.axisRaw("Horizontal"), 0);
    EXPECT_TRUE(devices.input.buttonDown("Fire1"));
    device.mouseButtonUp(MouseButton::Left, fire.x, fire.y);
    devices.frame();
    EXPECT_TRUE(devices.input.buttonUp("Fire1"));
}

// Under a mouse the controls keep out of the view; the first finger brings them, and works them
// at once, for the rest of the run.
TEST(DeviceInput, OnFirstTouchTheControlsStayHiddenUntilAFingerLands) {
    DeviceRig devices(DeviceInputOptions{.touchControls = TouchControlsShown::OnFirstTouch});
    DeviceInput& device = *devices.device;
    const Vector2 fire = devices.centreOf("Fire1");
    EXPECT_FALSE(device.touch().visible());
    // Moving and clicking over the place of the hidden Fire1 button is still no touch.
    device.mouseMoved(30, 0, fire.x, fire.y);
    device.mouseButtonDown(MouseButton::Right, fire.x, fire.y);
    device.keyDown(KeyCode::W);
    devices.frame();
    EXPECT_FALSE(device.touch().visible()) << "mouse and keys leave them hidden";
    EXPECT_TRUE(devices.input.button("Aim"));

    // The finger that brings the controls up is also handed to them. If it only showed them, the
    // player's first shot would be lost.
    device.fingerDown(1, fire.x, fire.y);
    devices.frame();
    EXPECT_TRUE(device.touch().visible());
    EXPECT_TRUE(devices.input.buttonDown("Fire1")) << "the first touch counts";
    device.fingerUp(1, fire.x, fire.y);
    // Losing focus lets go of fingers but does not put the controls back into hiding.
    device.focusLost();
    devices.frame();
    EXPECT_FALSE(devices.input.button("Fire1"));
    EXPECT_TRUE(device.touch().visible()) << "once shown, they stay";
}

TEST(DeviceInput, HiddenTouchControlsLeaveKeysWorking) {
    DeviceRig devices(DeviceInputOptions{.touchControls = TouchControlsShown::Never});
    DeviceInput& device = *devices.device;
    EXPECT_FALSE(device.touch().visible());
    const Vector2 fire = devices.centreOf("Fire1");
    // Both touches would count if the controls were shown: one lands on Fire1, the other drags the
    // stick.
    device.fingerDown(1, fire.x, fire.y);
    device.fingerDown(2, 0.2f, 0.5f);
    device.fingerMoved(2, 0.4f, 0.5f);
    device.keyDown(KeyCode::C);
    devices.frame();
    EXPECT_FALSE(devices.input.button("Fire1"));
    EXPECT_EQ(devices.input.axisRaw("Horizontal"), 0);
    EXPECT_TRUE(devices.input.button("Crouch"));
}

// The UI's pointer: the mouse, or the first finger while no other holds it, in screen pixels
// from the bottom left; a click shorter than a frame still reads pressed for one frame. It is
// reported while held, when it moved or changed and on the frame of its release, and not while
// it rests.
TEST(DeviceInput, TheMouseOrTheFirstFingerIsThePointerInScreenPixels) {
    struct Step {
        const char* what;
        std::function<void(DeviceInput&)> events;
        bool present;
        float x, y;
        bool pressed;
    };
    // On the 800 by 400 screen set below, the device point (0.25, 0.25) becomes x = 0.25 * 800 =
    // 200 and y = (1 - 0.25) * 400 = 300, because the pointer's y counts from the bottom. The rows
    // build on each other, so moving or dropping one changes what the next ones start from.
    const Step steps[] = {
        {"no event yet", [](DeviceInput&) {}, false, 0, 0, false},
        {"the mouse moves", [](DeviceInput& d) { d.mouseMoved(5, 5, 0.25f, 0.25f); }, true, 200,
         300, false},
        {"its left button goes down",
         [](DeviceInput& d) { d.mouseButtonDown(MouseButton::Left, 0.5f, 0.5f); }, true, 400, 200,
         true},
        {"and up", [](DeviceInput& d) { d.mouseButtonUp(MouseButton::Left, 0.5f, 0.5f); }, true,
         400, 200, false},
        {"resting", [](DeviceInput&) {}, false, 0, 0, false},
        {"the right button is no click",
         [](DeviceInput& d) { d.mouseButtonDown(MouseButton::Right, 0.1f, 0.1f); }, false, 0, 0,
         false},
        {"a click shorter than a frame",
         [](DeviceInput& d) {
             // Pressed is kept for this frame. The release shows in the next row, which sends no
             // event of its own.
             d.mouseButtonDown(MouseButton::Left, 0.75f, 0.5f);
             d.mouseButtonUp(MouseButton::Left, 0.75f, 0.5f);
         },
         true, 600, 200, true},
        {"then released where it was", [](DeviceInput&) {}, true, 600, 200, false},
        {"and left resting", [](DeviceInput&) {}, false, 0, 0, false},
        {"a finger lands", [](DeviceInput& d) { d.fingerDown(7, 0.125f, 0.75f); }, true, 100, 100,
         true},
        {"a second finger does not take it", [](DeviceInput& d) { d.fingerDown(8, 0.9f, 0.9f); },
         true, 100, 100, true},
        {"the mouse moving does not either", [](DeviceInput& d) { d.mouseMoved(1, 1, 0.9f, 0.1f); },
         true, 100, 100, true},
        {"the first finger slides", [](DeviceInput& d) { d.fingerMoved(7, 0.25f, 0.75f); }, true,
         200, 100, true},
        {"and lifts", [](DeviceInput& d) { d.fingerUp(7, 0.25f, 0.75f); }, true, 200, 100, false},
    };
    // One rig serves all rows, so held buttons, fingers and the last position carry over from row
    // to row.
    DeviceRig rig;
    rig.device->setScreenSize(800, 400);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.events(*rig.device);
        rig.frame();
        const PointerState& pointer = rig.input.pointer();
        EXPECT_EQ(pointer.present, step.present);
        // With no pointer reported there is no position or press to compare.
        if (!step.present) continue;
        EXPECT_FLOAT_EQ(pointer.x, step.x);
        EXPECT_FLOAT_EQ(pointer.y, step.y);
        EXPECT_EQ(pointer.pressed, step.pressed);
    }
}

}  // namespace
}  // namespace kestrel
