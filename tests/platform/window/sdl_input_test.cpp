/*
 * Builds SDL events by hand, runs them through translateSdlEvent into a device source and checks
 * what the input layer reports for keys, mouse, wheel, fingers and lost focus. SdlDevices carries
 * that path: its frame() translates a batch in order and then runs one frame, so presses, releases
 * and motion are judged per batch. Held keys and fingers live on between batches, which is why a
 * release comes in a later batch than its press. The DeviceSetup tests leave SDL events out and
 * check how parsed options, a touch screen and the bindings file shape the DeviceInput that
 * addDeviceInput puts on an engine.
 */
#include "platform/window/sdl_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/device_setup.h"
#include "platform/app/options.h"
#include "platform/core/engine.h"
#include "platform/input/device_input.h"
#include "platform/input/device_rig.h"
#include "platform/input/input.h"
#include "support/temp_folder.h"

namespace kestrel {
namespace {

// Mouse events count in pixels of this window and finger events in fractions of it, so pixel (480,
// 120) and finger (0.6, 0.3) are the same spot.
constexpr SdlWindowSize kWindow{800, 400};

SDL_Event keyEvent(Uint32 type, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = type;
    // The keycode (sym) stays 0, so the translation has to work from the scancode.
    event.key.keysym.scancode = scancode;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// The position is in window pixels. `which` tells a real mouse from one SDL makes up:
// SDL_TOUCH_MOUSEID marks a mirrored touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    return event;
}

// Carries relative motion alone; the pointer's position stays 0. A positive yrel is a move down.
SDL_Event mouseMotion(int xrel, int yrel, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    event.motion.which = which;
    return event;
}

// x and y are fractions of the window, 0 to 1. The id ties a finger's down, motion and up
// together, and a device of SDL_MOUSE_TOUCHID marks a mirrored click.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// SDL events through the translation into a device source and the input layer, as the event
// loop and the engine's frame use them.
struct SdlDevices : DeviceRig {
    // Runs one frame without events before the test's first batch. The call is qualified because
    // the frame() below hides the base class's.
    explicit SdlDevices(DeviceInputOptions options = {}) : DeviceRig(options, 2) {
        DeviceRig::frame();
    }
    void frame(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& event : events)
            translateSdlEvent(event, kWindow, *device);
        // Comes after the whole batch is translated, so the input layer sees its events as one
        // frame.
        DeviceRig::frame();
    }
};

TEST(SdlInput, ScancodesMapToTheBoundKeys) {
    struct Case {
        SDL_Scancode scancode;
        const char* button;  // held, or nullptr
        // Null in a row that checks a button; value is then not read.
        const char* axis;
        float value;
    };
    // CycleWeapons is tested both ways: E as a button, Q as the axis at -1. Both shift keys have a
    // row because either one must give Fire2.
    const std::vector<Case> cases = {
        {SDL_SCANCODE_W, nullptr, "Vertical", 1},   {SDL_SCANCODE_A, nullptr, "Horizontal", -1},
        {SDL_SCANCODE_S, nullptr, "Vertical", -1},  {SDL_SCANCODE_D, nullptr, "Horizontal", 1},
        {SDL_SCANCODE_UP, nullptr, "Vertical", 1},  {SDL_SCANCODE_Q, nullptr, "CycleWeapons", -1},
        {SDL_SCANCODE_R, "Reload", nullptr, 0},     {SDL_SCANCODE_G, "ThrowGrenade", nullptr, 0},
        {SDL_SCANCODE_V, "Melee", nullptr, 0},      {SDL_SCANCODE_C, "Crouch", nullptr, 0},
        {SDL_SCANCODE_SPACE, "Jump", nullptr, 0},   {SDL_SCANCODE_LSHIFT, "Fire2", nullptr, 0},
        {SDL_SCANCODE_RSHIFT, "Fire2", nullptr, 0}, {SDL_SCANCODE_E, "CycleWeapons", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        // A fresh set for each key, so a key left held by one row cannot colour the next.
        SdlDevices devices;
        devices.frame({keyEvent(SDL_KEYDOWN, c.scancode)});
        if (c.button) {
            EXPECT_TRUE(devices.input.buttonDown(c.button));
        }
        if (c.axis) {
            // The raw axis is at its full value in the very frame of the press.
            EXPECT_EQ(devices.input.axisRaw(c.axis), c.value);
        }
        devices.frame({keyEvent(SDL_KEYUP, c.scancode)});
        if (c.button) {
            EXPECT_TRUE(devices.input.buttonUp(c.button));
        }
        if (c.axis) {
            EXPECT_EQ(devices.input.axisRaw(c.axis), 0);
        }
    }
}

TEST(SdlInput, EscapeAndThePhonesBackKeyAreTheEscapeKey) {
    for (SDL_Scancode scancode : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        SdlDevices devices;
        devices.frame({keyEvent(SDL_KEYDOWN, scancode)});
        EXPECT_TRUE(devices.input.keyDown(Key::Escape)) << SDL_GetScancodeName(scancode);
    }
    // SDL numbers the digit keys 1 to 9 and then 0, so 0 needs a check of its own: an offset
    // counted from 0 would go wrong.
    EXPECT_EQ(keyFromScancode(SDL_SCANCODE_0), KeyCode::Num0);
    EXPECT_EQ(keyFromScancode(SDL_SCANCODE_1), KeyCode::Num1);
    EXPECT_EQ(keyFromScancode(SDL_SCANCODE_9), KeyCode::Num9);
    EXPECT_EQ(keyFromScancode(SDL_SCANCODE_Z), KeyCode::Z);
    // A key with no KeyCode gives an empty result, not some default key.
    EXPECT_FALSE(keyFromScancode(SDL_SCANCODE_F5));
}

TEST(SdlInput, MouseButtonsFireAndAimAndMotionLooks) {
    SdlDevices devices;
    devices.frame({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 200),
                   mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 400, 200),
                   mouseMotion(-20, 10)});
    EXPECT_TRUE(devices.input.button("Fire1"));
    EXPECT_TRUE(devices.input.button("Aim"));
    // Twenty pixels left give -2, a tenth per pixel. Ten pixels down give -1, since SDL's y grows
    // downward and the axis grows upward.
    EXPECT_FLOAT_EQ(devices.input.axis("Mouse X"), -2);
    EXPECT_FLOAT_EQ(devices.input.axis("Mouse Y"), -1);
    devices.frame({mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 200)});
    EXPECT_TRUE(devices.input.buttonUp("Fire1"));
    // The right button was never released, so letting go of the left must leave it held.
    EXPECT_TRUE(devices.input.button("Aim"));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;
    // Flipped means SDL's values have the opposite sign, so a preciseY of 1 must come out as -1.
    // The whole-number y stays 0, which shows that the precise field is read.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    devices.frame({wheel});
    EXPECT_FLOAT_EQ(devices.input.axisRaw("Mouse ScrollWheel"), -1);
}

TEST(SdlInput, TwoFingersAtOnceDoNotCrossTalk) {
    SdlDevices devices;
    const Vector2 fire = devices.centreOf("Fire1");
    // A finger's x counts in widths. In a window of 800 by 400, a radius of 0.2 heights, say, is
    // 80 pixels or 0.1 widths, hence the half. Moving this far pushes the stick to its rim.
    const float reach = devices.device->touch().layout().stickRadius / 2;  // in widths on 2:1
    // Left thumb on the stick, right thumb on fire; both move in the same frame.
    devices.frame({finger(SDL_FINGERDOWN, 11, 0.2f, 0.6f),
                   finger(SDL_FINGERDOWN, 22, fire.x, fire.y),
                   finger(SDL_FINGERMOTION, 11, 0.2f + reach, 0.6f),
                   finger(SDL_FINGERMOTION, 22, fire.x + 0.01f, fire.y)});
    // Near, not equal, because adding the reach to 0.2f rounds. The thumb's y never changes, so
    // Vertical can be compared exactly.
    EXPECT_NEAR(devices.input.axisRaw("Horizontal"), 1, 1e-5);
    EXPECT_EQ(devices.input.axisRaw("Vertical"), 0);
    EXPECT_TRUE(devices.input.buttonDown("Fire1"));
    EXPECT_EQ(devices.input.axis("Mouse X"), 0) << "a button finger does not look";

    // Lifting the fire finger leaves the stick alone, and the other way round.
    devices.frame({finger(SDL_FINGERUP, 22, fire.x, fire.y)});
    EXPECT_TRUE(devices.input.buttonUp("Fire1"));
    EXPECT_NEAR(devices.input.axisRaw("Horizontal"), 1, 1e-5);
    // The fire finger comes down again under its old id in the same frame as the stick finger
    // lifts.
    devices.frame(
        {finger(SDL_FINGERDOWN, 22, fire.x, fire.y), finger(SDL_FINGERUP, 11, 0.3f, 0.6f)});
    EXPECT_EQ(devices.input.axisRaw("Horizontal"), 0);
    EXPECT_TRUE(devices.input.buttonDown("Fire1"));
}

TEST(SdlInput, AFingerThatSlidesOffItsButtonKeepsItUntilLifted) {
    SdlDevices devices;
    const Vector2 reload = devices.centreOf("Reload");
    devices.frame({finger(SDL_FINGERDOWN, 5, reload.x, reload.y)});
    EXPECT_TRUE(devices.input.buttonDown("Reload"));
    devices.frame({finger(SDL_FINGERMOTION, 5, 0.6f, 0.1f)});
    // Asks for button, not buttonDown: the press was a frame ago, and what counts is that it is
    // still held.
    EXPECT_TRUE(devices.input.button("Reload"));
    EXPECT_EQ(devices.input.axis("Mouse X"), 0) << "nor does it turn into a look drag";
    // The finger lifts far from the button, so the release has to be found by the finger's id and
    // not by its position.
    devices.frame({finger(SDL_FINGERUP, 5, 0.6f, 0.1f)});
    EXPECT_TRUE(devices.input.buttonUp("Reload"));
}

TEST(SdlInput, FocusLostReleasesHeldControls) {
    for (Uint32 loss : {Uint32(SDL_WINDOWEVENT), Uint32(SDL_APP_WILLENTERBACKGROUND)}) {
        SdlDevices devices;
        // One control of each kind is held: a key, a mouse button and a thumb pushed up on the
        // stick.
        devices.frame({keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W),
                       mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1),
                       finger(SDL_FINGERDOWN, 1, 0.2f, 0.5f),
                       finger(SDL_FINGERMOTION, 1, 0.2f, 0.4f)});
        // Without a held button to begin with, the release checked below would prove nothing.
        ASSERT_TRUE(devices.input.button("Fire1"));
        SDL_Event event{};
        event.type = loss;
        // A window event needs its own code to mean lost focus; the background event is told by
        // its type alone.
        if (loss == SDL_WINDOWEVENT) event = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        // No key, button or finger up event is sent, so the releases below come from the loss
        // itself.
        devices.frame({event});
        EXPECT_TRUE(devices.input.buttonUp("Fire1")) << loss;
        // W alone would keep this at 1, so the key must have been let go as well.
        EXPECT_EQ(devices.input.axisRaw("Vertical"), 0) << loss;
        EXPECT_FALSE(devices.device->touch().stick().active) << loss;
    }
    // Other window events hold nothing back.
    SdlDevices devices;
    devices.frame({keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W), windowEvent(SDL_WINDOWEVENT_MOVED)});
    EXPECT_EQ(devices.input.axisRaw("Vertical"), 1);
}

TEST(SdlInput, EventsSdlMakesUpForTheOtherPointerAreDropped) {
    SdlDevices devices;
    const Vector2 fire = devices.centreOf("Fire1");
    // A touch SDL mirrors as mouse events: counted once, as a finger.
    devices.frame({finger(SDL_FINGERDOWN, 1, 0.6f, 0.3f),
                   mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 480, 120, SDL_TOUCH_MOUSEID),
                   mouseMotion(30, 0, SDL_TOUCH_MOUSEID)});
    // Had the mirrored click counted, the left button would hold Fire1, and the 30 pixels of
    // motion would show on Mouse X.
    EXPECT_FALSE(devices.input.button("Fire1"));
    EXPECT_EQ(devices.input.axis("Mouse X"), 0);
    // A click SDL mirrors as a touch: the mouse is the mouse, not a finger on the fire button.
    devices.frame({finger(SDL_FINGERDOWN, 0, fire.x, fire.y, SDL_MOUSE_TOUCHID)});
    // The touch lies right on the fire button, so only its device id keeps it from pressing.
    EXPECT_FALSE(devices.input.button("Fire1"));
}

TEST(SdlInput, WithTouchAClickAndDragIsAFinger) {
    SdlDevices devices(DeviceInputOptions{.mouseIsFinger = true});
    const Vector2 jump = devices.centreOf("Jump");
    // Turns the button's centre from fractions into pixels: 0.9 across would be pixel 720.
    // Truncating loses less than a pixel.
    const int x = int(jump.x * kWindow.width), y = int(jump.y * kWindow.height);
    devices.frame({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y)});
    EXPECT_TRUE(devices.input.buttonDown("Jump"));
    // As a finger, the left button presses what lies under it and no longer its own binding.
    EXPECT_FALSE(devices.input.button("Fire1"));
    devices.frame({mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y)});
    EXPECT_TRUE(devices.input.buttonUp("Jump"));
}

TEST(DeviceSetup, OptionsChooseTheTouchModeAndTheShippedBindingsLoad) {
    std::string error;
    // The two options are independent: the mouse acts as a finger even with the on-screen controls
    // off.
    auto options = parseOptions({"--touch", "--no-touch-controls"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->mouseIsFinger);
    EXPECT_FALSE(options->touchControls);
    auto plain = parseOptions({}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->mouseIsFinger);
    EXPECT_TRUE(plain->touchControls);

    EngineOptions engineOptions;
    engineOptions.echoLog = false;
    Engine engine(engineOptions);
    // The last argument says that there is a touch screen.
    DeviceInput& device = addDeviceInput(engine, *options, true);
    EXPECT_TRUE(device.mouseIsFinger());
    EXPECT_FALSE(device.touch().visible()) << "--no-touch-controls, even on a touch screen";
    EXPECT_EQ(engine.log().count(LogLevel::Error), 0u);
    // Compares the number of buttons, not what each is bound to.
    EXPECT_EQ(device.bindings().buttons.size(), DeviceBindings::defaults().buttons.size());
}

TEST(DeviceSetup, TheOnScreenControlsShowOnATouchScreenWithTouchOrFromTheFirstTouch) {
    struct Case {
        std::vector<std::string> args;
        bool touchScreen;
        TouchControlsShown shown;
    };
    // Without options the touch screen decides. --touch shows the controls without such a screen,
    // and --no-touch-controls wins over both.
    const Case cases[] = {
        {{}, false, TouchControlsShown::OnFirstTouch},
        {{}, true, TouchControlsShown::Always},
        {{"--touch"}, false, TouchControlsShown::Always},
        {{"--no-touch-controls"}, true, TouchControlsShown::Never},
        {{"--touch", "--no-touch-controls"}, false, TouchControlsShown::Never},
    };
    for (const Case& c : cases) {
        std::string error;
        auto options = parseOptions(c.args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(touchControlsShown(*options, c.touchScreen), c.shown)
            << c.args.size() << " options, touch screen " << c.touchScreen;
    }
    // A desktop under a mouse starts with a clear view.
    EngineOptions engineOptions;
    engineOptions.echoLog = false;
    Engine engine(engineOptions);
    std::string error;
    // No touch has come in yet, so nothing has brought the controls up.
    EXPECT_FALSE(addDeviceInput(engine, *parseOptions({}, error)).touch().visible());
}

TEST(DeviceSetup, ABadBindingsFileInTheContentFolderLogsOneLine) {
    TempFolder content;
    // The stream below does not create folders, so this one has to exist first.
    std::filesystem::create_directories(content.path() + "/input");
    // The stream is a temporary: it is closed at the end of this statement, so the text is on disk
    // before the engine reads it.
    std::ofstream(content.file("input/bindings.json")) << "{ not json";
    EngineOptions engineOptions;
    engineOptions.echoLog = false;
    engineOptions.contentDir = content.path();
    Engine engine(engineOptions);
    DeviceInput& device = addDeviceInput(engine, Options{});
    std::vector<std::string> bindingsErrors;
    for (const LogLine& line : engine.log().lines()) {
        // Keeps to errors that mention the bindings, so that others, in a content folder with
        // nothing else in it, do not upset the count.
        if (line.level == LogLevel::Error && line.text.find("bindings") != std::string::npos)
            bindingsErrors.push_back(line.text);
    }
    // Stops here on an empty list, as the next check reads its first entry.
    ASSERT_EQ(bindingsErrors.size(), 1u);
    EXPECT_NE(bindingsErrors[0].find("input/bindings.json: not valid JSON"), std::string::npos)
        << bindingsErrors[0];
    // After the bad file the device still has as many buttons as the built-in defaults.
    EXPECT_EQ(device.bindings().buttons.size(), DeviceBindings::defaults().buttons.size());
}

}  // namespace
}  // namespace kestrel
