// What scripts/play runs (scripts/play-command prints it): the window on a desktop with the
// options as given; without a display or with --headless, the bot's playthrough from the splash
// on a fresh profile, or the scripted autoplay of a scene when a scene or a timeline is named; a
// picture drawn offscreen without a display.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

const std::string kRoot = KESTREL_SOURCE_DIR;
// Built from kRoot, so it must stay below it: globals in one file are set up in the order they are
// written.
const std::string kGame = kRoot + "/build/release/kestrel";

// The command for `args`, run from `folder` with a display or without one.
std::vector<std::string> playCommand(const std::string& folder, bool display,
                                     const std::vector<std::string>& args) {
    // Both display variables are removed first, so the desktop of the machine running the tests
    // doesn't decide the outcome; DISPLAY=:9 is then put back when a case wants a display. The cd
    // comes first because the folder the caller stands in is part of what is tested.
    std::string command = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                          (display ? "DISPLAY=:9 " : "") + "'" + kRoot + "/scripts/play-command'";
    // Single quotes keep "Player Yard" one argument; an argument that holds a single quote itself
    // would break the command.
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    // Stderr carries the message that playSays reads and would be noise here.
    command += " 2>/dev/null";
    std::vector<std::string> words;
    FILE* pipe = ::popen(command.c_str(), "r");
    // An empty list matches none of the expected commands, so a pipe that can't be opened still
    // fails the test.
    if (!pipe) return words;
    std::string word;
    // Each word ends with a zero byte, so spaces inside a word survive: "--scene", "Player Yard"
    // come back as two words. Text after the last zero byte is not kept. The int holds EOF apart
    // from every byte value.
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

// What play-command says it will do, on stderr, run from `folder` without a display.
std::string playSays(const std::string& folder, const std::vector<std::string>& args) {
    std::string command = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + kRoot +
                          "/scripts/play-command'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    // The order matters: stderr is first pointed at the pipe and stdout is then thrown away. The
    // other way round both would go to /dev/null.
    command += " 2>&1 >/dev/null";
    std::string said;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return said;
    for (int c; (c = std::fgetc(pipe)) != EOF;)
        said += char(c);
    ::pclose(pipe);
    return said;
}

// The line before the run says where the dump goes, as the caller can reach it from where they
// stand: a dump they named, as they named it, and the default one by its whole path elsewhere.
TEST(PlayCommand, SaysWhereTheDumpGoesFromTheCallersFolder) {
    // A temporary folder stands for a caller outside the checkout.
    kestrel::TempFolder caller;
    struct Case {
        std::string folder;
        std::vector<std::string> args;
        std::string says;
    };
    // The default dump is given in short form when the caller stands at the root, and by its whole
    // path from elsewhere, even from content/ inside the checkout. A dump the caller named comes
    // back untouched.
    const Case cases[] = {
        {caller.path(), {"--dump", "mydump.json"}, "(mydump.json says what happened)"},
        {caller.path(), {}, "(" + kRoot + "/build/playthrough.json says what happened)"},
        {kRoot, {}, "(build/playthrough.json says what happened)"},
        {caller.path(),
         {"--scene", "Showcase", "--dump", "out/s.json"},
         "autoplay (out/s.json says what happened)"},
        {kRoot + "/content", {"--scene", "Showcase"}, "(" + kRoot + "/build/autoplay.json says"},
    };
    for (const Case& c : cases) {
        const std::string said = playSays(c.folder, c.args);
        EXPECT_NE(said.find(c.says), std::string::npos) << c.folder << ": " << said;
    }
}

TEST(PlayCommand, WindowOnADesktopPlaythroughOrAutoplayWithoutOne) {
    kestrel::TempFolder caller;
    const std::string here = caller.path();
    // XDG_DATA_HOME gives the run a data folder under build/, apart from the user's own.
    const std::vector<std::string> autoplay = {
        "env", "XDG_DATA_HOME=" + kRoot + "/build/autoplay-profile", kGame};
    auto withAutoplay = [&](std::vector<std::string> rest) {
        std::vector<std::string> all = autoplay;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    const std::string profile = kRoot + "/build/playthrough-profile";
    // In bash -c the first word after the script is $0, here the profile folder, and the rest are
    // "$@". So the old profile is deleted, then exec turns the shell into env and the game with
    // that same folder as data home. If the delete fails, && keeps the game from starting on a
    // stale profile; a folder that isn't there is no failure for rm -rf.
    auto withPlaythrough = [&](std::vector<std::string> rest) {
        std::vector<std::string> all = {"bash",  "-c",  "rm -rf -- \"$0\" && exec \"$@\"",
                                        profile, "env", "XDG_DATA_HOME=" + profile,
                                        kGame};
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    const std::string played = kRoot + "/build/playthrough.json";
    const std::string input = kRoot + "/content/input/autoplay.json";
    const std::string dump = kRoot + "/build/autoplay.json";
    struct Case {
        const char* what;
        bool display;
        std::vector<std::string> args;
        std::vector<std::string> runs;
    };
    // Words are compared in order: defaults come first, then the caller's options as given. An
    // option that is given drops its default, so --frames 9000 leaves no 6000 behind. A screenshot
    // without a display leaves out --headless, as the picture has to be drawn. In the last case
    // --input alone chooses the autoplay, with Firing Range filled in as its scene.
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
        {"--headless on a desktop: the playthrough",
         true,
         {"--headless"},
         withPlaythrough({"--bot", "--frames", "6000", "--dump", played, "--headless"})},
        {"no display, no options: the headless playthrough",
         false,
         {},
         withPlaythrough({"--headless", "--bot", "--frames", "6000", "--dump", played})},
        {"no display, the ads' options: passed on to the playthrough",
         false,
         {"--ads", "fill=0.5,latency=2s", "--frames", "9000"},
         withPlaythrough({"--headless", "--bot", "--dump", played, "--ads", "fill=0.5,latency=2s",
                          "--frames", "9000"})},
        {"no display, a scene: the headless autoplay of it",
         false,
         {"--scene", "Player Yard"},
         withAutoplay({"--headless", "--frames", "1200", "--input", input, "--dump", dump,
                       "--scene", "Player Yard"})},
        {"no display, a picture: the playthrough drawn offscreen, not headless",
         false,
         {"--frames", "120", "--screenshot", "/tmp/x.png"},
         withPlaythrough(
             {"--bot", "--dump", played, "--frames", "120", "--screenshot", "/tmp/x.png"})},
        {"no display, a scene's picture: its autoplay drawn offscreen",
         false,
         {"--scene", "Showcase", "--frames", "120", "--screenshot", "/tmp/x.png"},
         withAutoplay({"--input", input, "--dump", dump, "--scene", "Showcase", "--frames", "120",
                       "--screenshot", "/tmp/x.png"})},
        {"an option replaces only its own default",
         false,
         {"--input", "mine.json", "--dump", "out/d.json"},
         withAutoplay({"--headless", "--scene", "Firing Range", "--frames", "1200", "--input",
                       "mine.json", "--dump", "out/d.json"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A mismatch is noted and the loop goes on, so one run shows every case that differs.
        EXPECT_EQ(playCommand(here, c.display, c.args), c.runs);
    }
}

}  // namespace
