#pragma once
// The application's services to the game: the screen it draws on (size, safe area, pixel
// density), leaving the game, and opening a web or store address in the system browser.
// Headless, the screen is the size the runner was given (--size) at density 1, and addresses are
// checked and logged like on a desktop but only recorded: no browser is started.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/subsystem.h"
#include "platform/core/subsystem_table.h"

namespace kestrel {

class Engine;

// The part of the screen no notch or rounded corner covers, in pixels from the top left.
struct SafeArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// Whether an address may be handed to the system browser: http, https and market addresses
// only, and none that a launcher could take for an option or split into several words (a
// leading '-', spaces, quotes, ';', control characters). On refusal `why` says which rule.
bool isOpenableAddress(std::string_view address, std::string* why = nullptr);

class Application final : public Subsystem {
public:
    // Starts a program with these arguments (argv[0] is the program); false if it could not.
    using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

    explicit Application(Engine& engine);
    static std::unique_ptr<Application> create(Engine& engine);
    std::string_view name() const override { return "application"; }
    int order() const override { return subsystem_order::kApplication; }

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    SafeArea safeArea() const { return safeArea_; }
    float pixelDensity() const { return density_; }
    // The window (or the headless size) reports what the game draws on; the safe area is the
    // whole screen on a desktop.
    void setScreen(int width, int height, float density = 1);

    // Opens the address with xdg-open, started directly (no shell sees it); refuses, with one log
    // line, an address isOpenableAddress rejects. True when the browser was started (headless:
    // when the address was recorded).
    bool openAddress(std::string_view address);
    // Every address handed on to be opened, in order; refused ones are not among them.
    const std::vector<std::string>& openedAddresses() const { return opened_; }
    // Tests replace the program start by a recorder, so no browser ever opens.
    void setSpawner(Spawner spawner) { spawner_ = std::move(spawner); }

    void quit();

    // The game's frame-rate cap, frames a second; 0: none beyond the display's. A window run
    // waits out the rest of each frame's share from the next frame on; a headless one runs as
    // fast as it can whatever the cap (tests read it back). When the command line caps the
    // frame rate too, the lower of the two holds. [Limits: 0 <= fps]
    int frameCap() const { return frameCap_; }
    void setFrameCap(int fps) { frameCap_ = fps > 0 ? fps : 0; }

private:
    Engine& engine_;
    Spawner spawner_;
    std::vector<std::string> opened_;
    int width_ = 1280, height_ = 720;
    float density_ = 1;
    int frameCap_ = 0;
    SafeArea safeArea_{0, 0, 1280, 720};
};

// The spawner of a real run: posix_spawnp with the argument array, the child reaped aside.
bool spawnDetached(const std::vector<std::string>& argv);

}  // namespace kestrel
