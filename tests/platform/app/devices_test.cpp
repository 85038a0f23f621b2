// How kestrel picks its devices: one log line saying window or headless and why, the window
// options on the command line, and a screenshot asked of a run that draws nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/child_sanitizer_options.h"

namespace {

namespace fs = std::filesystem;

class Devices : public testing::Test {
protected:
    Devices() {
        std::ostringstream name;
        name << "kestrel-devices-" << ::getpid() << "-"
             << testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = fs::temp_directory_path() / name.str();
        fs::create_directories(folder);
    }
    ~Devices() override { fs::remove_all(folder); }

    // Runs kestrel with an environment prefix and options; its output is kept in `output`.
    int run(const std::string& environment, const std::string& options) {
        std::ostringstream command;
        command << "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " << environment
                << KESTREL_CHILD_SANITIZER_OPTIONS " XDG_DATA_HOME='" << folder.string() << "' '"
                << KESTREL_BINARY << "' --scene MissionSetup " << options << " >'"
                << (folder / "out.txt").string() << "' 2>&1";
        int status = std::system(command.str().c_str());
        std::ifstream out(folder / "out.txt");
        std::stringstream text;
        text << out.rdbuf();
        output = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path folder;
    std::string output;
};

TEST_F(Devices, WithoutADisplayOrAContextTheRunIsHeadlessAndSaysWhy) {
    struct Case {
        const char* environment;
        const char* options;
        const char* says;
    };
    for (Case c : {Case{"", "--frames 2", "running headless: no display"},
                   // SDL's dummy video driver has no GL at all.
                   {"SDL_VIDEODRIVER=dummy", "--frames 2", "running headless: no OpenGL"}}) {
        EXPECT_EQ(run(c.environment, c.options), 0) << c.options << "\n" << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.options << "\n" << output;
    }
}

// The summary counts one of a thing in the singular: one frame, one sound, one log line (the
// line that says why there is no window).
TEST_F(Devices, TheSummaryCountsOneInTheSingular) {
    EXPECT_EQ(run("", "--frames 1"), 0) << output;
    EXPECT_NE(output.find("kestrel: 1 frame of \"MissionSetup\", 0.02 s of game time, 1 sound "
                          "played, 1 log line (0 errors);"),
              std::string::npos)
        << output;
}

// Asked for, headless is no news: the run says nothing about it.
TEST_F(Devices, AHeadlessRunAskedForSaysNothingAboutIt) {
    EXPECT_EQ(run("", "--headless --frames 2"), 0) << output;
    EXPECT_EQ(output.find("headless"), std::string::npos) << output;
}

TEST_F(Devices, AScreenshotOfAHeadlessRunIsRefusedWithTheWayToOne) {
    EXPECT_EQ(run("", "--headless --frames 2 --screenshot '" + (folder / "x.png").string() + "'"),
              1);
    EXPECT_NE(output.find("leave out --headless"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(folder / "x.png"));
}

// Without a display the picture is drawn offscreen, on the headless run's fixed frames, and the
// sound libraries print nothing of their own.
TEST_F(Devices, WithoutADisplayAScreenshotIsDrawnOffscreenOnTheHeadlessClock) {
    auto gameTime = [&] {
        const size_t end = output.find(" s of game time");
        const size_t start = output.rfind(", ", end);
        return end == std::string::npos ? "" : output.substr(start, end - start);
    };
    ASSERT_EQ(run("", "--headless --frames 30"), 0) << output;
    const std::string headless = gameTime();
    ASSERT_FALSE(headless.empty()) << output;
    ASSERT_EQ(run("", "--frames 30 --screenshot '" + (folder / "x.png").string() + "'"), 0)
        << output;
    EXPECT_TRUE(fs::exists(folder / "x.png")) << output;
    EXPECT_NE(output.find("window 1280x720"), std::string::npos) << output;
    EXPECT_EQ(gameTime(), headless) << output;
    EXPECT_EQ(output.find("ALSA lib"), std::string::npos) << output;
}

// A run that ends before its frame budget (the game quits, or the run's condition holds) is
// pictured at the frame it ended on, rather than left without the picture asked for.
TEST_F(Devices, AScreenshotIsOfTheLastFrameOfARunThatEndsEarly) {
    ASSERT_EQ(run("", "--frames 600 --until GameManager.EnemiesKill=0 --screenshot '" +
                          (folder / "x.png").string() + "'"),
              0)
        << output;
    EXPECT_NE(output.find("held at"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(folder / "x.png")) << output;
}

TEST_F(Devices, BadWindowOptionsExitWithAReason) {
    for (const char* options : {"--size 640", "--size 0x480", "--size axb", "--fps 0",
                                "--gl vulkan", "--screenshot x.png"}) {
        EXPECT_EQ(run("", options), 1) << options;
        EXPECT_NE(output.find("--"), std::string::npos) << options << ": " << output;
    }
}

}  // namespace
