/*
 * Turns one SDL event at a time into calls on DeviceEvents and keeps no state between events. Keys
 * and mouse buttons go through mapping functions, and an empty result drops the event. Mouse
 * positions are divided by the window size, while finger positions pass through as SDL gives them,
 * already fractions of the window. Mouse events that SDL makes from touches, and touches it makes
 * from the mouse, are skipped, so one gesture is not reported twice.
 */
#include "platform/window/sdl_input.h"

namespace kestrel {

namespace {

std::optional<MouseButton> mouseButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

// Pixel 640 of 1280 gives 0.5. A size of zero or less gives 0 rather than a division by it, and
// positions outside the window are not clamped to 0..1.
float normalised(int position, int size) {
    return size > 0 ? float(position) / float(size) : 0.0f;
}

}  // namespace

std::optional<KeyCode> keyFromScancode(SDL_Scancode scancode) {
    // The offset works only while KeyCode lists A to Z in order without gaps, and Num1 to Num9
    // likewise: SDL's C lies 2 past its A and becomes KeyCode::A + 2. A value inserted into either
    // run would shift the keys behind it.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return KeyCode(int(KeyCode::A) + (scancode - SDL_SCANCODE_A));
    // SDL numbers the digit row 1..9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return KeyCode(int(KeyCode::Num1) + (scancode - SDL_SCANCODE_1));
    switch (scancode) {
        case SDL_SCANCODE_0:
            return KeyCode::Num0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Escape;  // a phone's back key
        case SDL_SCANCODE_RETURN:
            return KeyCode::Enter;
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Enter;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightCtrl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_UP:
            return KeyCode::Up;
        case SDL_SCANCODE_DOWN:
            return KeyCode::Down;
        case SDL_SCANCODE_LEFT:
            return KeyCode::Left;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::Right;
        default:
            return std::nullopt;
    }
}

// `window` must be in the units of SDL's mouse coordinates. If it were twice as large, a click in
// the middle would arrive as 0.25 instead of 0.5.
void translateSdlEvent(const SDL_Event& event, SdlWindowSize window, DeviceEvents& into) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const auto key = keyFromScancode(event.key.keysym.scancode);
            if (!key) return;
            // SDL sends further key-down events while a key is held, and they are passed on too,
            // so keyDown can come several times before one keyUp.
            if (event.type == SDL_KEYDOWN)
                into.keyDown(*key);
            else
                into.keyUp(*key);
            return;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& motion = event.motion;
            if (motion.which == SDL_TOUCH_MOUSEID) return;
            // The movement stays in SDL's units while the position becomes a fraction of the
            // window.
            into.mouseMoved(float(motion.xrel), float(motion.yrel),
                            normalised(motion.x, window.width),
                            normalised(motion.y, window.height));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& click = event.button;
            const auto button = mouseButtonFromSdl(click.button);
            if (click.which == SDL_TOUCH_MOUSEID || !button) return;
            const float x = normalised(click.x, window.width);
            const float y = normalised(click.y, window.height);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                into.mouseButtonDown(*button, x, y);
            else
                into.mouseButtonUp(*button, x, y);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            const float steps = event.wheel.preciseY;
            // SDL reports the opposite sign for a flipped wheel, so it is turned back: -1.5
            // flipped arrives as 1.5. preciseY keeps the part steps that the whole-number y loses.
            into.wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& touch = event.tfinger;
            if (touch.touchId == SDL_MOUSE_TOUCHID) return;
            const FingerId finger = touch.fingerId;
            if (event.type == SDL_FINGERDOWN)
                into.fingerDown(finger, touch.x, touch.y);
            else if (event.type == SDL_FINGERMOTION)
                into.fingerMoved(finger, touch.x, touch.y);
            else
                into.fingerUp(finger, touch.x, touch.y);
            return;
        }
        case SDL_WINDOWEVENT:
            // Once focus is gone, the release of a held key may never arrive here, so the loss
            // itself is reported. Other window events are dropped.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) into.focusLost();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            into.focusLost();
            return;
        default:
            return;
    }
}

}  // namespace kestrel
