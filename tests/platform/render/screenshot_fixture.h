/*
 * Starts a private X server for a whole test suite, has each test run the kestrel binary in it as
 * a child process, and turns the PNG it leaves into an RGB byte array that tests sample by screen
 * position. The suite set-up must have launched the server before any picture is taken, since its
 * display name goes into the command. Each test has a scratch folder for its pictures, program
 * output and data, removed afterwards. A machine without Xvfb skips the tests, while a server that
 * fails to start fails them.
 */
#pragma once
// Pictures kestrel draws, read back pixel by pixel: an X server of the test's own (Xvfb with
// Mesa's llvmpipe) and a fixture that runs kestrel in it with --screenshot and loads the PNG.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/math_types.h"

#include "support/child_sanitizer_options.h"

extern char** environ;

namespace screenshot_support {

namespace fs = std::filesystem;
using kestrel::Vector3;

inline bool xvfbInstalled() {
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

// An X server of our own on a display number nobody uses, stopped when the suite ends.
class XServer {
public:
    bool start() {
        // The process id spreads the first guess over 90 to 139, so test programs running at once
        // seldom try the same number: id 1234 starts at 124.
        for (int display = 90 + int(getpid() % 50); display < 300; ++display) {
            const std::string number = std::to_string(display);
            const fs::path socket = fs::path("/tmp/.X11-unix") / ("X" + number);
            if (fs::exists(socket) || fs::exists(fs::path("/tmp") / (".X" + number + "-lock")))
                continue;
            std::string name = ":" + number;
            const char* argv[] = {"Xvfb",        name.c_str(), "-screen", "0",
                                  "1280x720x24", "-nolisten",  "tcp",     nullptr};
            posix_spawn_file_actions_t quiet;
            posix_spawn_file_actions_init(&quiet);
            posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
            int failed =
                posix_spawnp(&pid_, "Xvfb", &quiet, nullptr, const_cast<char**>(argv), environ);
            posix_spawn_file_actions_destroy(&quiet);
            // A launch error ends the search; only a server that started but did not become ready
            // leads to the next number.
            if (failed) return false;
            // Ready once its socket is there; gone early when another server took the number.
            for (int wait = 0; wait < 100; ++wait) {
                // Checked before the socket, so that a child that has already exited is not taken
                // for ready because another server's socket is there. The call also reaps it, and
                // zeroing the id keeps stop() from signalling a process that is gone.
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = 0;
                    break;
                }
                if (fs::exists(socket)) {
                    display_ = name;
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            stop();
        }
        return false;
    }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Waiting reaps the child; the id is then zeroed, so the destructor may call this
            // again harmlessly.
            waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }
    ~XServer() { stop(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Truncates to a pixel and clamps to the edges, ignoring z; channels come back as 0 to 255. In
    // a picture 640 wide, (2, 1) starts at byte (640 + 2) * 3 = 1926. The picture must not be
    // empty.
    Vector3 at(Vector3 point) const {
        int x = std::clamp(int(point.x), 0, width - 1), y = std::clamp(int(point.y), 0, height - 1);
        const unsigned char* p = &rgb[size_t((y * width + x) * 3)];
        return {float(p[0]), float(p[1]), float(p[2])};
    }
};

inline float luminance(Vector3 c) {
    return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
}

class Screenshot : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!xvfbInstalled()) return;
        server = new XServer;
        if (!server->start()) {
            delete server;
            server = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        if (!xvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps adds it)";
        ASSERT_NE(server, nullptr) << "Xvfb did not start on any free display";
        std::ostringstream name;
        name << "kestrel-shot-" << getpid() << "-"
             << testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = fs::temp_directory_path() / name.str();
        fs::create_directories(folder);
    }
    void TearDown() override {
        // TearDown runs even when SetUp skipped or failed, and the folder is then still unset.
        if (!folder.empty()) fs::remove_all(folder);
    }

    // Renders `scene` at the size with the options through kestrel in the test's X server, the
    // picture of its frame number `frames`. The picture is of the scene alone unless the options
    // ask for the touch controls.
    Picture shoot(const std::string& scene, int width, int height, const std::string& extra = "",
                  int frames = 3) {
        // Numbered, so a test taking several pictures never reads an earlier one.
        std::string png = (folder / ("shot-" + std::to_string(shots++) + ".png")).string();
        std::ostringstream command;
        command << "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" << server->display()
                << KESTREL_CHILD_SANITIZER_OPTIONS " XDG_DATA_HOME='" << folder.string() << "' '"
                << KESTREL_BINARY << "' --scene '" << scene << "' --frames " << frames << " --size "
                << width << "x" << height << " --screenshot '" << png << "' "
                << (extra.find("touch") == std::string::npos ? "--no-touch-controls " : "") << extra
                << " >'" << (folder / "out.txt").string() << "' 2>&1";
        int status = std::system(command.str().c_str());
        // Does not stop the test, so loading is still tried.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << command.str() << "\n"
            << std::ifstream(folder / "out.txt").rdbuf();
        Picture picture;
        int channels = 0;
        unsigned char* pixels =
            stbi_load(png.c_str(), &picture.width, &picture.height, &channels, 3);
        if (!pixels) {
            ADD_FAILURE() << "no picture at " << png;
            return picture;
        }
        picture.rgb.assign(pixels, pixels + size_t(picture.width * picture.height * 3));
        stbi_image_free(pixels);
        return picture;
    }

    inline static XServer* server = nullptr;
    fs::path folder;
    int shots = 0;
};

}  // namespace screenshot_support
