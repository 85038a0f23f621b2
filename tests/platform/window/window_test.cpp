// The window's events as the frame loop sees them, and the mouse as the game's controls, with
// SDL events pushed into an offscreen window (no display needed).

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input/device_input.h"
#include "platform/window/window.h"
#include "support/offscreen_window.h"

namespace {

using namespace kestrel;

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        window = openOffscreenWindow(96, 64, why);
        // Skipping in SetUp also keeps the test body from running, so no test uses a null window.
        if (!window) GTEST_SKIP() << "no GL context here: " << why;
        // Drains the queue; otherwise these events would turn up in a test's first poll.
        window->poll();  // what the window system said on opening
    }
    // Takes a copy because SDL_PushEvent wants a non-const pointer. SDL returns 1 when the event
    // is queued, 0 when it is filtered out and a negative number on failure.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }
    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, FocusBackgroundAndCloseReachTheLoop) {
    EXPECT_EQ(window->width(), 96);
    EXPECT_EQ(window->height(), 64);
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    WindowEvents events = window->poll();
    EXPECT_TRUE(events.backgrounded);
    // Losing focus must not look like a resume or a quit in the same poll.
    EXPECT_FALSE(events.resumed || events.quit);

    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    events = window->poll();
    EXPECT_TRUE(events.resumed);

    SDL_Event away{};
    away.type = SDL_APP_WILLENTERBACKGROUND;
    push(away);
    // Going to the background raises the same flag as losing focus.
    EXPECT_TRUE(window->poll().backgrounded);

    SDL_Event close{};
    close.type = SDL_QUIT;
    push(close);
    EXPECT_TRUE(window->poll().quit);
}

TEST_F(WindowTest, InputEventsReachTheDeviceSourceOnceWithUpPositive) {
    DeviceInput device;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 5;
    motion.motion.yrel = -3;  // SDL's y grows downward
    push(motion);
    push(motion);
    // Hands the queued input events to the device, which holds their motion until it is polled
    // itself.
    window->poll(&device);
    RawInput raw;
    device.poll({1, 0, 0}, raw);
    EXPECT_GT(raw.motion(Name("Mouse X")), 0);
    EXPECT_GT(raw.motion(Name("Mouse Y")), 0) << "moving up looks up";
    // A fresh RawInput, so that motion left from the first poll cannot be mistaken for new motion.
    RawInput next;
    device.poll({2, 0, 0}, next);
    EXPECT_EQ(next.motion(Name("Mouse X")), 0) << "motion is reported once";
}

}  // namespace
