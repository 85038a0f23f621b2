// What scripts/play runs (scripts/play-command prints it): the window on a desktop with the
// options as given, the headless autoplay without a display or with --headless, a picture drawn
// offscreen without a display.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

const std::string kRoot = KESTREL_SOURCE_DIR;
const std::string kGame = kRoot + "/build/release/kestrel";

// The command for `args`, run from `folder` with a display or without one.
std::vector<std::string> playCommand(const std::string& folder, bool display,
                                     const std::vector<std::string>& args) {
    std::string command = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                          (display ? "DISPLAY=:9 " : "") + "'" + kRoot + "/scripts/play-command'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    command += " 2>/dev/null";
    std::vector<std::string> words;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return words;
    std::string word;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c != '\0') {
            word += char(c);
            continue;
        }
        words.push_back(word);
        word.clear();
    }
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return words;
}

TEST(PlayCommand, WindowOnADesktopAutoplayWithoutOneOrWithHeadless) {
    kestrel::TempFolder caller;
    const std::string here = caller.path();
    const std::vector<std::string> autoplay = {
        "env", "XDG_DATA_HOME=" + kRoot + "/build/autoplay-profile", kGame};
    auto withAutoplay = [&](std::vector<std::string> rest) {
        std::vector<std::string> all = autoplay;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    const std::string input = kRoot + "/content/input/autoplay.json";
    const std::string dump = kRoot + "/build/autoplay.json";
    struct Case {
        const char* what;
        bool display;
        std::vector<std::string> args;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"a desktop, no options: the window", true, {}, {kGame}},
        {"a desktop with options: the window with them",
         true,
         {"--scene", "Player Yard"},
         {kGame, "--scene", "Player Yard"}},
        {"a desktop's picture: of the last of 1200 frames",
         true,
         {"--screenshot", "shot.png"},
         {kGame, "--frames", "1200", "--screenshot", "shot.png"}},
        {"--headless on a desktop: the autoplay",
         true,
         {"--headless"},
         withAutoplay({"--scene", "Firing Range", "--frames", "1200", "--input", input, "--dump",
                       dump, "--headless"})},
        {"no display: the headless autoplay",
         false,
         {"--scene", "Player Yard"},
         withAutoplay({"--headless", "--frames", "1200", "--input", input, "--dump", dump,
                       "--scene", "Player Yard"})},
        {"no display, a picture: the autoplay drawn offscreen, not headless",
         false,
         {"--frames", "120", "--screenshot", "/tmp/x.png"},
         withAutoplay({"--scene", "Firing Range", "--input", input, "--dump", dump, "--frames",
                       "120", "--screenshot", "/tmp/x.png"})},
        {"an option replaces only its own default",
         false,
         {"--input", "mine.json", "--dump", "out/d.json"},
         withAutoplay({"--headless", "--scene", "Firing Range", "--frames", "1200", "--input",
                       "mine.json", "--dump", "out/d.json"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(playCommand(here, c.display, c.args), c.runs);
    }
}

}  // namespace
