#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_APP
#error "options.h is private to its module: include platform/app/runner.h instead"
#endif
// The runner's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/adsdk/ad_types.h"

namespace kestrel {

struct Options {
    bool headless = false;
    std::optional<long> frames;  // frames to run; none: until the game quits
    std::string scene;           // name, build index or path; empty: build index 0
    uint64_t seed = 0;
    std::string profilePath;  // empty: the user's data folder
    std::string inputPath;    // scripted input timeline
    bool bot = false;         // the game's autoplay bot plays
    std::string recordPath;   // --record: the run's inputs and digests written here
    std::string replayPath;   // --replay: a recording played back and checked
    std::string dumpPath;     // JSON written at exit
    std::string contentDir;   // empty: the content/ folder of the source tree
    bool help = false;
    bool touchControls = true;   // false: the on-screen controls are hidden and ignore fingers;
                                 // true: shown on a touch screen or from the first touch
    bool mouseIsFinger = false;  // the mouse stands in for a finger on the on-screen controls
    // the window
    int width = 1280, height = 720;  // --size WxH; headless, the screen size the game is told
    bool fullscreen = false;
    int fps = 0;                 // frame cap; 0: none beyond vsync
    std::string screenshotPath;  // PNG of the last frame
    std::string gl;              // "es" or "core" to allow only that context; empty: ES first
    // --run-value NAME=VALUE, in order: run values set before the first scene loads
    std::vector<std::pair<std::string, std::string>> runValues;
    // --until NAME=VALUE or NAME>=VALUE, as given: a headless run ends when one holds
    std::vector<std::string> untilConditions;
    // --ads SETTINGS: how the simulated ad networks behave (parsed and checked here)
    std::optional<AdsConfig> ads;
};

// Parses argv; on a bad option returns nothing and sets `error` to one line saying why.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* optionsHelp();

}  // namespace kestrel
