#pragma once
// The desktop window: an SDL2 window with an OpenGL ES 3.0 context, or a GL 3.3 core context
// where ES is missing (the renderer swaps the shaders' #version line). The runner opens it when a
// display is there and runs headless otherwise; SDL stays behind this header.

#include <memory>
#include <string>

#include "platform/input/input_source.h"

namespace kestrel {

class DeviceEvents;

enum class GlProfile { Any, Es, Core };

struct WindowSettings {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    GlProfile profile = GlProfile::Any;  // Any: ES 3.0 first, then GL 3.3 core
    std::string title = "Kestrel";
};

// What happened since the last poll, for the frame loop.
struct WindowEvents {
    bool quit = false;          // the window was closed
    bool resized = false;       // width()/height() changed
    bool backgrounded = false;  // the window lost focus or the app went to the background
    bool resumed = false;       // it came back
};

class Window {
public:
    // True when a display is there to open a window on: DISPLAY or WAYLAND_DISPLAY is set, or
    // SDL_VIDEODRIVER names a driver (offscreen rendering in CI).
    static bool displayAvailable();
    // Opens the window and makes its GL context current; null, with `why` saying why in a few
    // words, when SDL video, the window or every context fails.
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Pulls the window system's events: the window's own ones come back, and the input ones
    // (keys, mouse, fingers) go to `devices` (the engine's DeviceInput) when one is given.
    WindowEvents poll(DeviceEvents* devices = nullptr);
    void present();
    void toggleFullscreen();
    bool fullscreen() const;
    // The game's cursor lock and visibility (Input::cursorLock, cursorVisible): a locked
    // cursor is held in the window and reports only motion. Holding the right button does the
    // same for the time it is held, for looking around.
    void setCursor(bool locked, bool visible);

    // The drawable size in pixels, and pixels per window unit (2 on a high-density screen).
    int width() const;
    int height() const;
    float pixelDensity() const;
    // "OpenGL ES 3.0" or "OpenGL 3.3 core", for the log line.
    const std::string& contextName() const;
    // Why the window is smaller than its settings asked (the screen, the GL); empty: as asked.
    const std::string& sizeNote() const;
    // The window system reports a touch screen (SDL's touch devices; the mouse is not one).
    bool hasTouchScreen() const;
    // Drawn where nobody sees it: SDL's offscreen video driver.
    bool offscreen() const;

    struct State;  // window.cpp

private:
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace kestrel
