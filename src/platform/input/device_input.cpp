/*
 * Gathers device events into held controls, taps, summed motion and one pointer, then turns them
 * into named controls at each poll. Event handlers only change state; `poll` reads it, reports it
 * under the names and masks prepared by `internNames`, and clears what counts for one frame.
 * Fingers also feed the touch controls, whose stick, buttons and drag join the same report. Mouse
 * and fingers share the pointer: whichever holds it keeps the other from moving it.
 */
#include "platform/input/device_input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/log.h"

namespace kestrel {

namespace {

// Within one source the stick and the keys may both drive an axis; the one pushed further wins,
// as it does between sources (RawInput keeps the larger).
void setAxis(RawInput& into, Name name, float value) {
    // A control at rest makes no call, so the report carries only axes that are pushed.
    if (value != 0) into.setAxis(name, value);
}

void addMotion(RawInput& into, Name name, float value) {
    if (value != 0) into.addMotion(name, value);
}

}  // namespace

// `touch_` is built from `bindings_.touch`, not from the moved-from parameter, so `bindings_` has
// to stay declared before `touch_`. `internNames` reads both.
DeviceInput::DeviceInput(DeviceInputOptions options, DeviceBindings bindings)
    : options_(options), bindings_(std::move(bindings)), touch_(bindings_.touch) {
    internNames();
    touch_.setVisible(options_.touchControls == TouchControlsShown::Always);
}

Status DeviceInput::loadBindingsFile(const std::string& path, Log* log) {
    Status status = readDeviceBindingsFile(path, bindings_);
    if (status) {
        // The layout goes in before `internNames`, which takes the touch names from
        // `touch_.layout()`. `held_` stores physical controls rather than names, so a key held
        // across the load drives its new binding at the next poll.
        touch_.setLayout(bindings_.touch);
        internNames();
    } else if (log) {
        log->error(status.message());
    }
    return status;
}

// Sets two bits because `release` clears only the first. A key that goes down and up between polls
// leaves `held_` clear but `pressedSincePoll_` set, so the next poll still reports it, and the one
// after does not.
void DeviceInput::press(PhysicalControl control) {
    held_.set(control);
    pressedSincePoll_.set(control);
}

void DeviceInput::release(PhysicalControl control) {
    held_.reset(control);
}

void DeviceInput::keyDown(KeyCode key) {
    press(physicalControl(key));
}

void DeviceInput::keyUp(KeyCode key) {
    release(physicalControl(key));
}

void DeviceInput::setScreenSize(float width, float height) {
    screenWidth_ = std::max(width, 1.0f);
    screenHeight_ = std::max(height, 1.0f);
}

void DeviceInput::pointerAt(float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
    pointerNews_ = true;
}

void DeviceInput::pointerPress(bool pressed) {
    pointerHeld_ = pressed;
    pointerNews_ = true;
    if (pressed) pointerPressedSincePoll_ = true;
}

void DeviceInput::mouseMoved(float dx, float dy, float x, float y) {
    // While a finger owns the pointer, mouse motion must not drag it away.
    if (!pointerFinger_) pointerAt(x, y);
    if (options_.mouseIsFinger) {
        if (mouseFingerDown_) touch_.fingerMoved(kMouseFinger, {x, y});
        return;
    }
    // Summed, since several motion events may arrive before one poll: 4 and then 6 pixels report
    // as 10.
    mouseDx_ += dx;
    mouseDy_ += dy;
}

void DeviceInput::mouseButtonDown(MouseButton button, float x, float y) {
    if (button == MouseButton::Left && !pointerFinger_) {
        pointerAt(x, y);
        pointerPress(true);
    }
    if (options_.mouseIsFinger && button == MouseButton::Left) {
        // Not the fire button then: the finger decides what the press does.
        mouseFingerDown_ = true;
        // The mouse has already taken the pointer above, and `fingerDown` refuses `kMouseFinger`
        // as its owner, so the press is not counted twice.
        fingerDown(kMouseFinger, x, y);
        return;
    }
    press(physicalControl(button));
}

void DeviceInput::mouseButtonUp(MouseButton button, float x, float y) {
    if (button == MouseButton::Left && !pointerFinger_) {
        pointerAt(x, y);
        pointerPress(false);
    }
    if (options_.mouseIsFinger && button == MouseButton::Left) {
        mouseFingerDown_ = false;
        fingerUp(kMouseFinger, x, y);
        return;
    }
    release(physicalControl(button));
}

void DeviceInput::wheel(float steps) {
    wheel_ += steps;
}

void DeviceInput::fingerDown(FingerId finger, float x, float y) {
    // Someone touches the screen: from now on the controls are there for them.
    if (options_.touchControls == TouchControlsShown::OnFirstTouch) touch_.setVisible(true);
    touch_.fingerDown(finger, {x, y});
    // Only a finger landing on a free pointer takes it. A second finger still works the touch
    // controls, but does not inherit the pointer when the first lifts; the next finger to land
    // may.
    if (!pointerFinger_ && !pointerHeld_ && finger != kMouseFinger) {
        pointerFinger_ = true;
        pointerFingerId_ = finger;
        pointerAt(x, y);
        pointerPress(true);
    }
}

void DeviceInput::fingerMoved(FingerId finger, float x, float y) {
    touch_.fingerMoved(finger, {x, y});
    if (pointerFinger_ && finger == pointerFingerId_) pointerAt(x, y);
}

void DeviceInput::fingerUp(FingerId finger, float x, float y) {
    // Where it lifted is where it last moved to; the position only matters to devices that
    // report no motion before the lift.
    touch_.fingerMoved(finger, {x, y});
    touch_.fingerUp(finger);
    if (pointerFinger_ && finger == pointerFingerId_) {
        pointerAt(x, y);
        pointerPress(false);
        // Cleared last, after the release is recorded at the lift position; from here the mouse or
        // a new finger may take the pointer.
        pointerFinger_ = false;
    }
}

void DeviceInput::focusLost() {
    held_.reset();
    // Taps not yet polled are dropped too, otherwise the next poll would still report them as
    // held.
    pressedSincePoll_.reset();
    mouseFingerDown_ = false;
    mouseDx_ = mouseDy_ = wheel_ = 0;
    touch_.releaseAll();
    pointerHeld_ = pointerPressedSincePoll_ = pointerFinger_ = false;
    pointerNews_ = true;  // the release goes out at the next poll
}

// Out-of-range controls are skipped because `bitset::set` throws on them. An empty list gives an
// empty mask, which no held control can match.
DeviceInput::Controls DeviceInput::maskOf(const std::vector<PhysicalControl>& controls) {
    Controls mask;
    for (PhysicalControl control : controls)
        if (control < kPhysicalControlCount) mask.set(control);
    return mask;
}

// Must run after each change to `bindings_` or the touch layout: `poll` pairs names, masks and
// bindings by index alone. Each list is cleared first, so a reload replaces entries instead of
// appending to them.
void DeviceInput::internNames() {
    names_.buttonMasks.clear();
    for (const DeviceBindings::Button& button : bindings_.buttons)
        names_.buttonMasks.push_back(maskOf(button.controls));
    names_.positiveMasks.clear();
    names_.negativeMasks.clear();
    for (const DeviceBindings::Axis& axis : bindings_.axes) {
        names_.positiveMasks.push_back(maskOf(axis.positive));
        names_.negativeMasks.push_back(maskOf(axis.negative));
    }
    names_.keyMasks.clear();
    for (const DeviceBindings::KeyBinding& key : bindings_.keys)
        names_.keyMasks.push_back(maskOf(key.controls));
    names_.buttons.clear();
    for (const DeviceBindings::Button& button : bindings_.buttons)
        names_.buttons.emplace_back(button.name);
    names_.axes.clear();
    for (const DeviceBindings::Axis& axis : bindings_.axes)
        names_.axes.emplace_back(axis.name);
    const TouchLayout& layout = touch_.layout();
    names_.touchButtons.clear();
    for (const auto& button : layout.buttons)
        names_.touchButtons.emplace_back(button.name);
    names_.stickX = Name(layout.stickX);
    names_.stickY = Name(layout.stickY);
    names_.lookX = Name(bindings_.lookX);
    names_.lookY = Name(bindings_.lookY);
    names_.wheel = Name(bindings_.wheel);
}

void DeviceInput::poll(const InputFrame& frame, RawInput& into) {
    (void)frame;
    const Controls active = held_ | pressedSincePoll_;
    for (std::size_t i = 0; i < names_.buttons.size(); ++i) {
        if ((active & names_.buttonMasks[i]).any()) into.holdButton(names_.buttons[i]);
    }
    for (std::size_t i = 0; i < names_.axes.size(); ++i) {
        // Opposite directions cancel: with both held, 1 - 1 = 0 and the axis is not reported.
        const float value = ((active & names_.positiveMasks[i]).any() ? 1.0f : 0.0f) -
                            ((active & names_.negativeMasks[i]).any() ? 1.0f : 0.0f);
        setAxis(into, names_.axes[i], value);
    }
    for (std::size_t i = 0; i < bindings_.keys.size(); ++i) {
        if ((active & names_.keyMasks[i]).any()) into.holdKey(bindings_.keys[i].key);
    }

    const Vector2 stick = touch_.stickValue();
    setAxis(into, names_.stickX, stick.x);
    setAxis(into, names_.stickY, stick.y);
    // Bounded by both counts, so a layout with more buttons than interned names cannot index past
    // `names_.touchButtons`.
    for (std::size_t i = 0; i < touch_.buttonCount() && i < names_.touchButtons.size(); ++i) {
        if (touch_.buttonHeld(i)) into.holdButton(names_.touchButtons[i]);
    }

    // Screen y grows downward; the look axes grow upward.
    const Vector2 drag = touch_.lookDrag();
    addMotion(into, names_.lookX, mouseDx_ * bindings_.mouseScale + drag.x * bindings_.touchScale);
    addMotion(into, names_.lookY,
              -(mouseDy_ * bindings_.mouseScale + drag.y * bindings_.touchScale));
    addMotion(into, names_.wheel, wheel_);
    const bool pointerPressed = pointerHeld_ || pointerPressedSincePoll_;
    // `pointerReportedPressed_` forces one more report after a press. A click shorter than a frame
    // goes out as pressed at the first poll, then as released at the second, even with no new
    // event. The y flip gives a bottom-left origin: 0.25 on a 720-pixel screen becomes 0.75 * 720
    // = 540.
    if (pointerNews_ || pointerPressed || pointerReportedPressed_)
        into.setPointer({.present = true,
                         .x = pointerX_ * screenWidth_,
                         .y = (1 - pointerY_) * screenHeight_,
                         .pressed = pointerPressed});
    pointerReportedPressed_ = pointerPressed;

    // Per-poll state is cleared only after everything above has read it. `held_` and
    // `pointerHeld_` stay, since they last until a release or lost focus.
    pressedSincePoll_.reset();
    pointerPressedSincePoll_ = pointerNews_ = false;
    mouseDx_ = mouseDy_ = wheel_ = 0;
    touch_.endPoll();
}

}  // namespace kestrel
