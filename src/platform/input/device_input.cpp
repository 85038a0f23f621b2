#include "platform/input/device_input.h"

#include <cmath>
#include <utility>

#include "platform/core/log.h"

namespace kestrel {

namespace {

// Within one source the stick and the keys may both drive an axis; the one pushed further wins,
// as it does between sources (RawInput keeps the larger). Names are interned already, so the
// lookups allocate nothing.
void setAxis(RawInput& into, const std::string& name, float value) {
    if (value != 0) into.setAxis(Name(name), value);
}

void addMotion(RawInput& into, const std::string& name, float value) {
    if (value != 0) into.addMotion(Name(name), value);
}

}  // namespace

DeviceInput::DeviceInput(DeviceInputOptions options, DeviceBindings bindings)
    : options_(options), bindings_(std::move(bindings)), touch_(bindings_.touch) {
    touch_.setVisible(options_.touchControls);
}

Status DeviceInput::loadBindingsFile(const std::string& path, Log* log) {
    Status status = readDeviceBindingsFile(path, bindings_);
    if (status) {
        touch_.setLayout(bindings_.touch);
    } else if (log) {
        log->error(status.message());
    }
    return status;
}

void DeviceInput::press(PhysicalControl control) {
    held_[control] = true;
    pressedSincePoll_[control] = true;
}

void DeviceInput::release(PhysicalControl control) {
    held_[control] = false;
}

bool DeviceInput::active(PhysicalControl control) const {
    return held_[control] || pressedSincePoll_[control];
}

bool DeviceInput::anyActive(const std::vector<PhysicalControl>& controls) const {
    for (PhysicalControl control : controls) {
        if (active(control)) return true;
    }
    return false;
}

void DeviceInput::keyDown(KeyCode key) {
    press(physicalControl(key));
}

void DeviceInput::keyUp(KeyCode key) {
    release(physicalControl(key));
}

void DeviceInput::mouseMoved(float dx, float dy, float x, float y) {
    if (options_.mouseIsFinger) {
        if (mouseFingerDown_) touch_.fingerMoved(kMouseFinger, {x, y});
        return;
    }
    mouseDx_ += dx;
    mouseDy_ += dy;
}

void DeviceInput::mouseButtonDown(MouseButton button, float x, float y) {
    if (options_.mouseIsFinger && button == MouseButton::Left) {
        // Not the fire button then: the finger decides what the press does.
        mouseFingerDown_ = true;
        fingerDown(kMouseFinger, x, y);
        return;
    }
    press(physicalControl(button));
}

void DeviceInput::mouseButtonUp(MouseButton button, float x, float y) {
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
    touch_.fingerDown(finger, {x, y});
}

void DeviceInput::fingerMoved(FingerId finger, float x, float y) {
    touch_.fingerMoved(finger, {x, y});
}

void DeviceInput::fingerUp(FingerId finger, float x, float y) {
    // Where it lifted is where it last moved to; the position only matters to devices that
    // report no motion before the lift.
    touch_.fingerMoved(finger, {x, y});
    touch_.fingerUp(finger);
}

void DeviceInput::focusLost() {
    held_.fill(false);
    pressedSincePoll_.fill(false);
    mouseFingerDown_ = false;
    mouseDx_ = mouseDy_ = wheel_ = 0;
    touch_.releaseAll();
}

void DeviceInput::poll(const InputFrame& frame, RawInput& into) {
    (void)frame;
    for (const DeviceBindings::Button& button : bindings_.buttons) {
        if (anyActive(button.controls)) into.holdButton(Name(button.name));
    }
    for (const DeviceBindings::Axis& axis : bindings_.axes) {
        const float value =
            (anyActive(axis.positive) ? 1.0f : 0.0f) - (anyActive(axis.negative) ? 1.0f : 0.0f);
        setAxis(into, axis.name, value);
    }
    for (const DeviceBindings::KeyBinding& key : bindings_.keys) {
        if (anyActive(key.controls)) into.holdKey(key.key);
    }

    const TouchLayout& layout = touch_.layout();
    const Vector2 stick = touch_.stickValue();
    setAxis(into, layout.stickX, stick.x);
    setAxis(into, layout.stickY, stick.y);
    for (std::size_t i = 0; i < touch_.buttonCount(); ++i) {
        if (touch_.buttonHeld(i)) into.holdButton(Name(layout.buttons[i].name));
    }

    // Screen y grows downward; the look axes grow upward.
    const Vector2 drag = touch_.lookDrag();
    addMotion(into, bindings_.lookX,
              mouseDx_ * bindings_.mouseScale + drag.x * bindings_.touchScale);
    addMotion(into, bindings_.lookY,
              -(mouseDy_ * bindings_.mouseScale + drag.y * bindings_.touchScale));
    addMotion(into, bindings_.wheel, wheel_);

    pressedSincePoll_.fill(false);
    mouseDx_ = mouseDy_ = wheel_ = 0;
    touch_.endPoll();
}

}  // namespace kestrel
