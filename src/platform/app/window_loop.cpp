#include "platform/app/window_loop.h"

#include "platform/app/device_setup.h"

#include "platform/app/backgrounding.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/engine.h"
#include "platform/input/device_input.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/window/application.h"

namespace kestrel {

std::unique_ptr<Window> openWindowFor(const Options& options, std::string& why) {
    if (options.headless) {
        why = "--headless";
        return nullptr;
    }
    // A picture asked for without a display: SDL's offscreen driver makes a context all the same.
    if (!Window::displayAvailable() && !options.screenshotPath.empty())
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!Window::displayAvailable()) {
        why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    settings.profile = options.gl == "es"     ? GlProfile::Es
                       : options.gl == "core" ? GlProfile::Core
                                              : GlProfile::Any;
    return Window::open(settings, why);
}

namespace {

// The controls lay out round buttons by the screen's aspect (a window has no notch); the
// pointer is placed in the window's pixels.
void fitTouchControls(DeviceInput& devices, const Window& window) {
    devices.touch().setScreen(float(window.width()) / float(std::max(window.height(), 1)), {});
    devices.setScreenSize(float(window.width()), float(window.height()));
}

}  // namespace

DeviceInput* startDevices(Engine& engine, const Options& options, Window* window,
                          const std::string& why) {
    Application& application = engine.subsystem<Application>();
    if (!window) {
        application.setScreen(options.width, options.height);
        // Said only when the run was not asked to be headless: then the reason is news.
        if (!options.headless) engine.log().info("running headless: " + why);
        return nullptr;
    }
    application.setScreen(window->width(), window->height(), window->pixelDensity());
    if (!window->sizeNote().empty()) engine.log().warning(window->sizeNote());
    Renderer& renderer = engine.subsystem<Renderer>();
    engine.log().info("window " + std::to_string(window->width()) + "x" +
                      std::to_string(window->height()) + ", " + window->contextName() + ": " +
                      renderer.description());
    // A replay's recording is the run's only input: a key pressed while watching would make it
    // another run.
    if (!options.replayPath.empty()) return nullptr;
    DeviceInput& devices = addDeviceInput(engine, options, window->hasTouchScreen());
    fitTouchControls(devices, *window);
    renderer.setTouchControls(&devices.touch());
    return &devices;
}

Status runWindowFrames(Engine& engine, Window& window, DeviceInput* devices, const Options& options,
                       const volatile std::sig_atomic_t& stop, const FrameSteps& steps) {
    using Clock = std::chrono::steady_clock;
    Application& application = engine.subsystem<Application>();
    Renderer& renderer = engine.subsystem<Renderer>();
    Status screenshot = Status::success();
    const long budget = options.frames.value_or(-1);
    // Offscreen nobody watches: frames advance the headless run's fixed 1/60 s however long
    // drawing takes, so a picture shows the same moment of the same run as a headless one.
    const bool offscreen = window.offscreen();
    auto last = Clock::now();
    Backgrounding background(engine);
    for (long frame = 0; (budget < 0 || frame < budget) && !engine.quitRequested() && !stop;) {
        WindowEvents events = window.poll(devices);
        if (events.quit) break;
        if (events.resized) {
            application.setScreen(window.width(), window.height(), window.pixelDensity());
            if (devices) fitTouchControls(*devices, window);
        }
        background.update(events);
        // Rendering offscreen or for a picture, focus means nothing: never wait for it.
        if (background.paused() && options.screenshotPath.empty() && !offscreen) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = Clock::now();
            continue;
        }
        auto now = Clock::now();
        // Offscreen, and for a picture, frames advance as headless ones do: a picture of frame N
        // is the same picture every run, however fast the machine draws.
        const bool headlessClock = offscreen || !options.screenshotPath.empty();
        const std::optional<double> given = steps.delta ? steps.delta(frame) : std::nullopt;
        const double delta =
            given ? *given
            : headlessClock
                ? Engine::kHeadlessFrame
                : background.frameDelta(std::chrono::duration<double>(now - last).count());
        last = now;
        engine.runFrame(delta);
        ++frame;
        const bool ended = steps.after && steps.after(delta);
        window.setCursor(engine.input().cursorLock() == CursorLockMode::Locked,
                         engine.input().cursorVisible());
        if (devices) {
            devices->touch().setPreferences(engine.input().touchPreferences());
            devices->touch().setSuspended(!engine.input().onScreenControlsWanted());
        }
        // The picture is of the last frame: the budget's, or an earlier one where the game quit
        // or the run's condition held.
        const bool lastFrame = frame == budget || engine.quitRequested() || ended;
        if (lastFrame && !options.screenshotPath.empty())
            screenshot = renderer.saveScreenshot(options.screenshotPath);
        window.present();
        if (ended) break;
        // The game may change its cap at any frame (a setting); the command line's still holds.
        // Offscreen and for a picture frames run on the headless clock, so only --fps paces them.
        const int game = headlessClock ? 0 : application.frameCap();
        const int fps =
            options.fps > 0 && game > 0 ? std::min(options.fps, game) : std::max(options.fps, game);
        if (fps > 0) std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / fps));
    }
    return screenshot;
}

Status screenshotAfterHeadless(Engine& engine, const Options& options,
                               const std::string& noWindow) {
    if (options.screenshotPath.empty()) return Status::success();
    Status saved = engine.subsystem<Renderer>().saveScreenshot(options.screenshotPath);
    if (saved || noWindow.empty() || options.headless) return saved;
    // Headless because no window opened: that is what the player needs to know first.
    return Status::failure("no screenshot: no window (" + noWindow + "), so " +
                           saved.message().substr(std::string("no screenshot: ").size()));
}

}  // namespace kestrel
