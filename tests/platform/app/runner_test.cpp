// The kestrel binary as the README runs it: headless frames, a scripted input, the dump, and the
// exit codes of bad command lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class Runner : public testing::Test {
protected:
    Runner() {
        std::ostringstream name;
        name << "kestrel-runner-" << ::getpid() << "-"
             << testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = fs::temp_directory_path() / name.str();
        fs::create_directories(folder);
    }
    ~Runner() override { fs::remove_all(folder); }

    // Runs kestrel with the given options (the profile and the log stay in the test's folder).
    int run(const std::string& options) {
        std::ostringstream command;
        command << "XDG_DATA_HOME='" << folder.string() << "' '" << KESTREL_BINARY << "' "
                << options << " >'" << (folder / "out.txt").string() << "' 2>&1";
        int status = std::system(command.str().c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json dump(const std::string& name) {
        std::ifstream file(folder / name);
        return nlohmann::json::parse(file);
    }
    std::string path(const std::string& name) const {
        std::ostringstream quoted;
        quoted << "'" << (folder / name).string() << "'";
        return quoted.str();
    }
    fs::path folder;
};

}  // namespace

TEST_F(Runner, HeadlessRunWritesTheDumpAndKeepsTheProfile) {
    ASSERT_EQ(
        run("--headless --frames 600 --scene MissionSetup --profile " + path("p.profile") +
            " --input " KESTREL_CONTENT_DIR "/input/autoplay.json --dump " + path("dump.json")),
        0);
    nlohmann::json result = dump("dump.json");
    EXPECT_EQ(result["frames"], 600);
    EXPECT_EQ(result["scene"]["name"], "MissionSetup");
    EXPECT_EQ(result["runState"]["GameManager.EnemiesToBeKilled"], 3);
    EXPECT_EQ(result["runState"]["MainMenu.CurrentLevel"], 0);
    // the autoplay confirmed the briefing of mission 0, which shows the tutorial once
    bool tutorialStored = false;
    for (auto& entry : result["profile"])
        if (entry["key"] == "tutorial")
            tutorialStored = entry["type"] == "string" && entry["value"] == "true";
    EXPECT_TRUE(tutorialStored) << result["profile"].dump();
    EXPECT_TRUE(fs::exists(folder / "p.profile")) << "an orderly exit saves the profile";
    EXPECT_TRUE(result["log"].is_array());
}

TEST_F(Runner, SameSeedAndInputGiveTheSameRun) {
    std::string options =
        "--headless --frames 300 --seed 7 --input " KESTREL_CONTENT_DIR "/input/autoplay.json";
    ASSERT_EQ(run(options + " --profile " + path("a.profile") + " --dump " + path("a.json")), 0);
    ASSERT_EQ(run(options + " --profile " + path("b.profile") + " --dump " + path("b.json")), 0);
    EXPECT_EQ(dump("a.json"), dump("b.json"));
}

TEST_F(Runner, BadCommandLinesExitWithAReason) {
    struct Case {
        const char* options;
        int exitCode;
    };
    for (Case c : {Case{"--frames", 1},
                   {"--frames many", 1},
                   {"--seed -3", 1},
                   {"--what", 1},
                   {"--headless --frames 1 --scene NoSuchScene", 2},
                   {"--headless --frames 1 --input /nonexistent/input.json", 1},
                   {"--help", 0}}) {
        EXPECT_EQ(run(c.options), c.exitCode) << c.options;
        std::ifstream out(folder / "out.txt");
        std::stringstream text;
        text << out.rdbuf();
        EXPECT_FALSE(text.str().empty()) << c.options << ": says why";
    }
}
