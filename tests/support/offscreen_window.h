#pragma once
// A real GL window drawn offscreen, even where a display is there: no window pops up, no X11
// client leaks, and no display is needed. None, with the reason in `why`, where no GL context
// can be made; the caller skips its test then.

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/window/window.h"

namespace kestrel {

inline std::unique_ptr<Window> openOffscreenWindow(int width, int height, std::string& why) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    return Window::open(settings, why);
}

}  // namespace kestrel
