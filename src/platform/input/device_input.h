#pragma once
// The real devices as one input source: keyboard and mouse through a bindings table, and the
// on-screen touch controls. The window's event loop sends it device events (device_events.h);
// each frame the input layer polls it like any other source, so the game cannot tell a key from
// a scripted press or a touch button.
//
// The input layer owns the source once added; keep a reference for the event loop and the
// renderer, which draws `touch()`:
//
//   auto device = std::make_unique<DeviceInput>(
//       DeviceInputOptions{.touchControls = TouchControlsShown::OnFirstTouch});
//   DeviceInput& events = *device;
//   engine.input().addSource(std::move(device));
//
// Events and polls allocate nothing of their own: the device state is flat arrays, and the names
// a poll reports are those of the bindings and the layout, made once when they are loaded (only
// the report's own containers take memory for the entries written into them).

#include <array>
#include <bitset>
#include <string>

#include "platform/core/status.h"
#include "platform/input/device_bindings.h"
#include "platform/input/device_events.h"
#include "platform/input/input_source.h"
#include "platform/input/touch_controls.h"

namespace kestrel {

class Log;

// When the on-screen controls are drawn and answer fingers. A desktop under a mouse keeps its
// view clear of them until someone touches the screen.
enum class TouchControlsShown {
    Always,        // a touch screen, or the mouse standing in for a finger
    OnFirstTouch,  // hidden until the first finger lands (that finger works them), then shown
    Never,         // hidden, and fingers do nothing
};

struct DeviceInputOptions {
    TouchControlsShown touchControls = TouchControlsShown::Always;
    bool mouseIsFinger = false;  // the left mouse button and its drags act as one finger, and
                                 // mouse motion does not look (trying the phone controls on a
                                 // desktop)
};

class DeviceInput final : public InputSource, public DeviceEvents {
public:
    // The finger number the mouse uses when it stands in for a finger.
    static constexpr FingerId kMouseFinger = -1;

    explicit DeviceInput(DeviceInputOptions options = {},
                         DeviceBindings bindings = DeviceBindings::defaults());

    // Replaces the bindings and the touch layout from a file (format in device_bindings.h),
    // letting go of every finger. A bad file keeps both as they were and writes its one-line
    // message to `log` as an error, when given.
    Status loadBindingsFile(const std::string& path, Log* log = nullptr);
    const DeviceBindings& bindings() const { return bindings_; }

    TouchControls& touch() { return touch_; }
    const TouchControls& touch() const { return touch_; }
    bool mouseIsFinger() const { return options_.mouseIsFinger; }
    // The screen in pixels, for the pointer's place (the UI's buttons and sliders): the mouse, or
    // the first finger down while no other holds it. 1280 x 720 until set.
    void setScreenSize(float width, float height);

    void keyDown(KeyCode key) override;
    void keyUp(KeyCode key) override;
    void mouseMoved(float dx, float dy, float x, float y) override;
    void mouseButtonDown(MouseButton button, float x, float y) override;
    void mouseButtonUp(MouseButton button, float x, float y) override;
    void wheel(float steps) override;
    void fingerDown(FingerId finger, float x, float y) override;
    void fingerMoved(FingerId finger, float x, float y) override;
    void fingerUp(FingerId finger, float x, float y) override;
    void focusLost() override;

    void poll(const InputFrame& frame, RawInput& into) override;

private:
    void press(PhysicalControl control);
    void release(PhysicalControl control);
    // Held now, or pressed since the last poll (a tap shorter than a frame).
    using Controls = std::bitset<kPhysicalControlCount>;
    static Controls maskOf(const std::vector<PhysicalControl>& controls);
    // Interns the control names of the bindings and the touch layout, and turns each binding's
    // controls into a mask, once, so a poll looks nothing up and tests each binding in one step.
    void internNames();

    DeviceInputOptions options_;
    DeviceBindings bindings_;
    TouchControls touch_;
    Controls held_;
    Controls pressedSincePoll_;  // a tap shorter than a frame still counts once
    bool mouseFingerDown_ = false;
    // The pointer, in normalised screen units (y down) as device events give it.
    void pointerAt(float x, float y);
    void pointerPress(bool pressed);
    float screenWidth_ = 1280, screenHeight_ = 720;
    float pointerX_ = 0, pointerY_ = 0;
    bool pointerHeld_ = false;
    bool pointerPressedSincePoll_ = false;  // a click shorter than a frame still presses once
    // Reported while held, on the poll after a press, and on a poll after it moved or changed,
    // so a pointer resting
    // somewhere leaves the place to another source's (a scripted touch).
    bool pointerNews_ = false;
    bool pointerReportedPressed_ = false;  // the release is reported where the press was
    bool pointerFinger_ = false;           // a finger, not the mouse, holds the pointer
    FingerId pointerFingerId_ = 0;
    float mouseDx_ = 0;
    float mouseDy_ = 0;
    float wheel_ = 0;
    struct Names {
        std::vector<Name> buttons, axes, touchButtons;
        Name stickX, stickY, lookX, lookY, wheel;
        std::vector<Controls> buttonMasks, positiveMasks, negativeMasks, keyMasks;
    } names_;
};

}  // namespace kestrel
