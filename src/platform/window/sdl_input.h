#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_WINDOW
#error "sdl_input.h is private to its module: game code reads platform/input/input.h instead"
#endif
// SDL's input events in the platform's terms: the window's event loop hands every event it pulls
// to `translateSdlEvent`, which passes the input ones on to a device source (usually the
// `DeviceInput` the runner added to the engine's input) and ignores the rest.
//
// Keys go by scancode, the key's place on the board, so WASD stays under the left hand on any
// layout. The events SDL makes up for the other kind of pointer (mouse events from a touch, touch
// events from the mouse) are dropped: each device is reported once, and the mouse stands in for a
// finger only when `DeviceInput` is asked to.

#include <optional>

#include <SDL.h>

#include "platform/input/device_events.h"

namespace kestrel {

// The window's size in the units of SDL's mouse positions (SDL_GetWindowSize), > 0.
struct SdlWindowSize {
    int width = 1;
    int height = 1;
};

void translateSdlEvent(const SDL_Event& event, SdlWindowSize window, DeviceEvents& into);

// The key at a scancode, or none for a key no binding can name.
std::optional<KeyCode> keyFromScancode(SDL_Scancode scancode);

}  // namespace kestrel
