#pragma once
// What the desktop and phone devices report, in the platform's own terms: the window's event loop
// translates its library's events into these calls (src/platform/app/sdl_input.h does it for SDL),
// and `DeviceInput` (device_input.h) turns them into the input layer's named controls.
//
// Events arrive between frames, any number of them; the state they leave is read once at the
// start of the next frame. A press and its release between the same two frames still counts as
// held for one frame, so a quick tap is never lost.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrel {

// The physical keys a binding may name. Values are dense from 0 so they index arrays.
// Grouped by row of the keyboard rather than one key per line.
// clang-format off
enum class KeyCode : uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Escape, Enter, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Up, Down, Left, Right,
    Count
};
// clang-format on
enum class MouseButton : uint8_t { Left, Right, Middle, Count };

// Key and mouse-button names as bindings files write them: "W", "7", "Space", "Left Shift",
// "Mouse Left". Every value has exactly one name.
std::string_view keyName(KeyCode key);
std::string_view mouseButtonName(MouseButton button);
std::optional<KeyCode> keyFromName(std::string_view name);
std::optional<MouseButton> mouseButtonFromName(std::string_view name);

// A finger on the touch screen, as the device numbers it while it stays down; the number may be
// used again by a later touch.
using FingerId = int64_t;

// Where the events go. Positions are normalised to the window: x from 0 (left) to 1 (right),
// y from 0 (top) to 1 (bottom); values outside are allowed (a drag that leaves the window).
class DeviceEvents {
public:
    virtual ~DeviceEvents() = default;

    virtual void keyDown(KeyCode key) = 0;  // repeats of a held key are harmless
    virtual void keyUp(KeyCode key) = 0;
    // The pointer moved by (dx, dy) window pixels (relative motion, as in relative mouse mode;
    // y grows downward) and now stands at (x, y).
    virtual void mouseMoved(float dx, float dy, float x, float y) = 0;
    virtual void mouseButtonDown(MouseButton button, float x, float y) = 0;
    virtual void mouseButtonUp(MouseButton button, float x, float y) = 0;
    // Wheel steps: positive away from the user.
    virtual void wheel(float steps) = 0;
    virtual void fingerDown(FingerId finger, float x, float y) = 0;
    virtual void fingerMoved(FingerId finger, float x, float y) = 0;
    virtual void fingerUp(FingerId finger, float x, float y) = 0;
    // The window lost the keyboard or the app went to the background: releases never come for
    // what is held now, so everything is let go.
    virtual void focusLost() = 0;
};

}  // namespace kestrel
