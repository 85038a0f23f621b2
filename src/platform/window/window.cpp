#include "platform/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

#include "platform/window/sdl_input.h"

namespace kestrel {

struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string contextName;
    std::string sizeNote;  // why the window is smaller than asked; empty: as asked
    // Mouse motion gathered by poll() until the input source reads it at the start of a frame.
    bool cursorLocked = false, looking = false;
    void updateRelativeMode() const {
        SDL_SetRelativeMouseMode(cursorLocked || looking ? SDL_TRUE : SDL_FALSE);
    }
};

namespace {

std::string sdlError() {
    const char* error = SDL_GetError();
    return error && *error ? error : "no reason given";
}

// SDL's offscreen video driver: drawn where nobody sees it.
bool offscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "offscreen";
}

// One attempt at a context of a kind; the window is made for it, since SDL picks the visual
// (and the EGL or GLX path) from the attributes set before the window exists.
// A window larger than the screen is drawn and read back whole each frame at a cost the player
// never sees (16384 x 16384 took a minute a frame): held to the screen's usable area. Offscreen
// there is no screen, and a 4K screen stands in.
void fitToScreen(WindowSettings& settings, std::string& note) {
    if (settings.fullscreen) return;
    SDL_Rect screen{0, 0, 3840, 2160};
    if (!offscreenDriver() && SDL_GetDisplayUsableBounds(0, &screen) != 0)
        return;  // no screen to hold it to
    if (screen.w <= 0 || screen.h <= 0) return;
    if (settings.width <= screen.w && settings.height <= screen.h) return;
    note = "the window of " + std::to_string(settings.width) + "x" +
           std::to_string(settings.height) + " is larger than the screen (" +
           std::to_string(screen.w) + "x" + std::to_string(screen.h) + "); opened at ";
    settings.width = std::min(settings.width, screen.w);
    settings.height = std::min(settings.height, screen.h);
    note += std::to_string(settings.width) + "x" + std::to_string(settings.height);
}

// And to the largest picture the GL draws.
void fitToGl(Window::State& state, std::string& note) {
    using GetIntegers = void (*)(unsigned, int*);
    auto getIntegers = reinterpret_cast<GetIntegers>(SDL_GL_GetProcAddress("glGetIntegerv"));
    if (!getIntegers) return;
    int most[2] = {0, 0};
    constexpr unsigned kMaxViewportDims = 0x0D3A;  // GL_MAX_VIEWPORT_DIMS
    getIntegers(kMaxViewportDims, most);
    int width = 0, height = 0;
    SDL_GetWindowSize(state.window, &width, &height);
    if (most[0] <= 0 || most[1] <= 0 || (width <= most[0] && height <= most[1])) return;
    SDL_SetWindowSize(state.window, std::min(width, most[0]), std::min(height, most[1]));
    note = "the window of " + std::to_string(width) + "x" + std::to_string(height) +
           " is larger than the GL draws (" + std::to_string(most[0]) + "x" +
           std::to_string(most[1]) + "); made smaller";
}

bool tryContext(Window::State& state, const WindowSettings& settings, bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    state.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!state.window) return false;
    state.context = SDL_GL_CreateContext(state.window);
    if (!state.context) {
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
        return false;
    }
    state.contextName = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    return true;
}

}  // namespace

// Mesa unloads its driver at exit, and LeakSanitizer then reports the driver's own allocations
// in an unknown module that no suppression can name. Kept loaded, Mesa's blocks stay reachable
// and the sanitizer build stays quiet. The handles are kept on purpose.
static void keepGlDriversLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool loaded = [] {
        for (const char* library : {"libGLX_mesa.so.0", "libEGL_mesa.so.0", "libglapi.so.0",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            (void)dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        return true;
    }();
    (void)loaded;
#endif
}

bool Window::displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& why) {
    keepGlDriversLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = "SDL video does not start (" + sdlError() + ")";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    WindowSettings fitted = settings;
    fitToScreen(fitted, state->sizeNote);
    bool made = false;
    std::string esError;
    if (settings.profile != GlProfile::Core) {
        made = tryContext(*state, fitted, true);
        if (!made) esError = sdlError();
    }
    if (!made && settings.profile != GlProfile::Es) made = tryContext(*state, fitted, false);
    if (!made) {
        std::string coreError = settings.profile == GlProfile::Es ? "" : sdlError();
        std::string causes = esError.empty() || esError == coreError ? coreError
                             : coreError.empty()                     ? esError
                                                                     : esError + "; " + coreError;
        why = "no OpenGL ES 3.0 or GL 3.3 context can be made (" + causes + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(state->window, state->context);
    fitToGl(*state, state->sizeNote);
    // Vsync where the driver offers it; a missing one is not worth a word.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

Window::~Window() {
    SDL_GL_DeleteContext(state_->context);
    SDL_DestroyWindow(state_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WindowEvents Window::poll(DeviceEvents* devices) {
    WindowEvents events;
    SDL_Event event;
    int unitsWide = 1, unitsHigh = 1;
    SDL_GetWindowSize(state_->window, &unitsWide, &unitsHigh);
    while (SDL_PollEvent(&event)) {
        if (devices) translateSdlEvent(event, {unitsWide, unitsHigh}, *devices);
        switch (event.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                events.backgrounded = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                events.resumed = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.backgrounded = true;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.resumed = true;
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) events.resized = true;
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
                    toggleFullscreen();
                    events.resized = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_RIGHT) {
                    state_->looking = event.type == SDL_MOUSEBUTTONDOWN;
                    state_->updateRelativeMode();
                }
                break;
            default:
                break;
        }
    }
    return events;
}

void Window::setCursor(bool locked, bool visible) {
    if (locked != state_->cursorLocked) {
        state_->cursorLocked = locked;
        state_->updateRelativeMode();
    }
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Window::present() {
    SDL_GL_SwapWindow(state_->window);
}

bool Window::fullscreen() const {
    return SDL_GetWindowFlags(state_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::toggleFullscreen() {
    SDL_SetWindowFullscreen(state_->window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state_->window, &w, &h);
    return h;
}

float Window::pixelDensity() const {
    int units = 0, h = 0;
    SDL_GetWindowSize(state_->window, &units, &h);
    return units > 0 ? float(width()) / float(units) : 1.0f;
}

const std::string& Window::contextName() const {
    return state_->contextName;
}

const std::string& Window::sizeNote() const {
    return state_->sizeNote;
}

bool Window::hasTouchScreen() const {
    return SDL_GetNumTouchDevices() > 0;
}

bool Window::offscreen() const {
    return offscreenDriver();
}

}  // namespace kestrel
