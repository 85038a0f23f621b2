// scripts/install-deps as a newcomer's first run meets it: apt's long output goes to its log and
// the console gets a line for the stage; a failing apt shows the log's end and its exit status.
// apt, dpkg and sudo are stand-ins on the PATH, and the script runs from a copy in a temporary
// tree, so nothing is installed and the checkout's own log is left alone.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class InstallDeps : public testing::Test {
protected:
    InstallDeps() : tree("kestrel-install-deps") {
        root = tree.path();
        fs::create_directories(root / "scripts");
        fs::create_directories(root / "bin");
        fs::copy_file(KESTREL_SOURCE_DIR "/scripts/install-deps", root / "scripts/install-deps");
        // Every package reads as missing; the locale as present.
        tool("dpkg-query", "exit 1");
        tool("locale", "echo C.utf8; echo de_DE.utf8");
        tool("sudo", "[ \"$1\" = -n ] && shift; exec env \"$@\"");
    }

    void tool(const std::string& name, const std::string& body) {
        const fs::path path = root / "bin" / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
    }

    // Runs the copy without a terminal; the console's output (stdout and stderr) is kept.
    int run() {
        const std::string command = "PATH='" + (root / "bin").string() + ":/usr/bin:/bin' '" +
                                    (root / "scripts/install-deps").string() + "' </dev/null >'" +
                                    (root / "console.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        console = read(root / "console.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::string read(const fs::path& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    static size_t lines(const std::string& text) {
        size_t count = 0;
        for (char c : text)
            count += c == '\n';
        return count;
    }

    kestrel::TempFolder tree;
    fs::path root;
    std::string console;
};

// apt's stand-in talks as much as a first install does.
constexpr const char* kChattyApt =
    "i=0; while [ $i -lt 1430 ]; do\n"
    "  case $((i % 3)) in 0) echo \"Get:$i http://deb.debian.org pkg$i\" ;;\n"
    "    1) echo \"Unpacking pkg$i ...\" ;; *) echo \"Setting up pkg$i ...\" ;; esac\n"
    "  i=$((i + 1)); done";

TEST_F(InstallDeps, AptsOutputGoesToItsLogAndTheConsoleGetsTheStage) {
    tool("apt-get", kChattyApt);
    ASSERT_EQ(run(), 0) << console;
    EXPECT_LE(lines(console), 2u) << console;
    EXPECT_NE(console.find("install-deps: installing "), std::string::npos) << console;
    EXPECT_NE(console.find("apt's log: build/install-deps.log"), std::string::npos) << console;
    EXPECT_NE(console.find("install-deps: installed in "), std::string::npos) << console;
    EXPECT_EQ(console.find("Unpacking"), std::string::npos) << console;
    // update and install both talk, and the log keeps all of it.
    EXPECT_EQ(lines(read(root / "build/install-deps.log")), 2u * 1430u);
}

TEST_F(InstallDeps, AFailingAptShowsTheEndOfItsLogAndItsStatus) {
    tool("apt-get", std::string(kChattyApt) + "\necho 'E: Unable to locate package libbullet-dev'" +
                        "\nexit 100");
    EXPECT_EQ(run(), 100) << console;
    EXPECT_NE(console.find("install-deps: apt-get failed (exit 100)"), std::string::npos)
        << console;
    EXPECT_NE(console.find("E: Unable to locate package libbullet-dev"), std::string::npos)
        << console;
    EXPECT_LE(lines(console), 25u) << console;
}

TEST_F(InstallDeps, WithEverythingPresentItSaysNothing) {
    tool("dpkg-query", "echo 'install ok installed'");
    tool("apt-get", "echo apt must not run; exit 1");
    EXPECT_EQ(run(), 0) << console;
    EXPECT_EQ(console, "");
}

}  // namespace
