#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_APP
#error "backgrounding.h is private to its module: include platform/app/runner.h instead"
#endif
// What the window loop does when the application goes to the background and comes back: every
// subsystem is told (Engine::setPaused), the profile is saved, no frames run (the game clock
// stops), and the first frame back is capped so it does not carry the time spent away.

#include "platform/window/window.h"

namespace kestrel {

class Engine;

class Backgrounding {
public:
    explicit Backgrounding(Engine& engine) : engine_(engine) {}

    // Takes up a poll's events.
    void update(const WindowEvents& events);
    // True while in the background: the loop runs no frames.
    bool paused() const { return paused_; }
    // The delta to run the next frame with, given the real time since the last one.
    double frameDelta(double measured);

private:
    Engine& engine_;
    bool paused_ = false;
    bool justResumed_ = false;
};

}  // namespace kestrel
