#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_APP
#error "window_loop.h is private to its module: include platform/app/runner.h instead"
#endif
// The runner's devices: the window when there is a display (headless otherwise), and the frame
// loop in real time inside it.

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/options.h"
#include "platform/core/status.h"
#include "platform/window/window.h"

namespace kestrel {

class Engine;
class DeviceInput;

// What the runner adds to each frame of either loop: the frame's length when it is given (a
// replay's recorded one; none: the loop's own clock), and a step after the frame, which ends the
// run by returning true.
struct FrameSteps {
    std::function<std::optional<double>(long frame)> delta;
    std::function<bool(double delta)> after;
};

// The window the options ask for; null, with `why` saying why, when the run is headless.
std::unique_ptr<Window> openWindowFor(const Options& options, std::string& why);
// Tells the engine what it draws on, hands it the keyboard, mouse and touch screen (one
// DeviceInput, returned for the event loop; none headless or in a replay, whose recording is the
// only input), and says in one log line whether the
// run has a window (and which GL) or is headless (and why).
DeviceInput* startDevices(Engine& engine, const Options& options, Window* window,
                          const std::string& why);
// Real-time frames (offscreen: fixed 1/60 s ones) until the budget is spent, the window closes,
// the game quits or `stop` is set. The last frame of the budget is saved as the screenshot when
// one is asked for.
Status runWindowFrames(Engine& engine, Window& window, DeviceInput* devices, const Options& options,
                       const volatile std::sig_atomic_t& stop, const FrameSteps& steps);
// After headless frames a screenshot can't be had: says why (--headless, no window and why
// it did not open, no GL renderer).
Status screenshotAfterHeadless(Engine& engine, const Options& options, const std::string& noWindow);

}  // namespace kestrel
