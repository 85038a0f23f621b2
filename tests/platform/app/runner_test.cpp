// The kestrel binary as the README runs it: headless frames, a scripted input, the dump with the
// scene tree, the summary line, and the exit codes and reasons of bad command lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/dump.h"
#include "platform/core/log.h"
#include "platform/profile/profile_store.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class Runner : public testing::Test {
protected:
    Runner() : temp("kestrel-runner"), folder(temp.path()) {}

    // Runs kestrel with the given options (the profile and the log stay in the test's folder),
    // from the folder `from` when one is given.
    int run(const std::string& options, const fs::path& from = {}) {
        std::ostringstream command;
        if (!from.empty()) command << "cd '" << from.string() << "' && ";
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
    // What the last run printed, stdout and stderr together.
    std::string output() const {
        std::ifstream out(folder / "out.txt");
        std::stringstream text;
        text << out.rdbuf();
        return text.str();
    }
    kestrel::TempFolder temp;
    fs::path folder;
};

}  // namespace

TEST_F(Runner, HeadlessRunWritesTheDumpAndKeepsTheProfile) {
    ASSERT_EQ(run("--headless --frames 600 --scene MissionSetup --profile " + path("p.profile") +
                  " --input " KESTREL_CONTENT_DIR "/input/mission_setup.json --dump " +
                  path("dump.json")),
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
    bool briefingHidden = false;
    nlohmann::json startControl;
    for (auto& object : result["objects"]) {
        if (object["path"] == "HUD/Briefing") briefingHidden = object["activeSelf"] == false;
        if (object["path"] == "HUD/Briefing/StartButton")
            for (auto& component : object["components"])
                if (component["type"] == "Button") startControl = component;
    }
    EXPECT_TRUE(briefingHidden) << "the start control also puts the briefing away";
    EXPECT_EQ(startControl["onClick"],
              nlohmann::json::parse(R"([{"target": "Mission", "operation": "StartMission"},
                                        {"target": "Briefing", "operation": "SetActive", "argument": false},
                                        {"target": "MissionControl", "operation": "ClickBtnDisplay"},
                                        {"target": "StartFlash", "operation": "SetActive", "argument": true}])"));
    EXPECT_TRUE(fs::exists(folder / "p.profile")) << "an orderly exit saves the profile";
    EXPECT_TRUE(result["log"].is_array());
}

// Paths on the command line are the caller's: run from another folder, a relative dump and
// timeline are found and written there, and the summary says where the dump went.
TEST_F(Runner, RelativePathsAreTheCallersAndTheSummaryNamesTheDump) {
    fs::create_directories(folder / "here" / "input");
    fs::copy_file(KESTREL_CONTENT_DIR "/input/autoplay.json",
                  folder / "here" / "input" / "mine.json");
    ASSERT_EQ(run("--headless --frames 5 --scene 'Firing Range' --input input/mine.json --dump "
                  "mydump.json",
                  folder / "here"),
              0)
        << output();
    EXPECT_TRUE(fs::exists(folder / "here" / "mydump.json"));
    EXPECT_NE(output().find("(0 errors), the dump in mydump.json; "), std::string::npos)
        << output();
}

TEST_F(Runner, SameSeedAndInputGiveTheSameRun) {
    std::string options =
        "--headless --frames 300 --seed 7 --scene 'Firing Range' --input " KESTREL_CONTENT_DIR
        "/input/autoplay.json";
    ASSERT_EQ(run(options + " --profile " + path("a.profile") + " --dump " + path("a.json")), 0);
    ASSERT_EQ(run(options + " --profile " + path("b.profile") + " --dump " + path("b.json")), 0);
    EXPECT_EQ(dump("a.json"), dump("b.json"));
}

// A scene that is not there is a wrong argument like any other, and the line that says so lists
// the scenes there are, names with a space quoted as the shell needs them.
TEST_F(Runner, ASceneThatIsNotThereListsTheScenes) {
    EXPECT_EQ(run("--headless --frames 1 --scene 'Firing Rnage'"), 1);
    EXPECT_NE(output().find("kestrel: --scene Firing Rnage: the scenes are 0 Splash, 1 MainMenu, "),
              std::string::npos)
        << output();
    EXPECT_NE(output().find(", 10 \"Firing Range\", "), std::string::npos) << output();
    EXPECT_EQ(output().find("frames of"), std::string::npos) << "no run: " << output();
}

// A scene that is there but broken is the content's fault, not the argument's: no list, exit 2.
TEST_F(Runner, ASceneFileThatDoesNotLoadIsNotAWrongArgument) {
    std::ofstream(folder / "broken.json") << "{ \"objects\": [ { \"name\": 3 } ] }";
    EXPECT_EQ(run("--headless --frames 1 --scene " + path("broken.json")), 2) << output();
    EXPECT_NE(output().find("scene load refused"), std::string::npos) << output();
    EXPECT_EQ(output().find("the scenes are"), std::string::npos) << output();
}

// The hint names the command as it was run, which is there to run again with --help.
TEST_F(Runner, AWrongOptionPointsAtTheHelpOfTheCommandAsRun) {
    EXPECT_EQ(run("--what"), 1);
    EXPECT_NE(output().find("kestrel: unknown option \"--what\" (" KESTREL_BINARY
                            " --help lists the options)"),
              std::string::npos)
        << output();
}

TEST_F(Runner, BadCommandLinesExitWithAReason) {
    fs::create_directories(folder / "somefolder");
    std::ofstream(folder / "somefile") << "not a folder";
    const std::string someFolder = path("somefolder"), someFile = path("somefile");
    struct Case {
        std::string options;
        int exitCode;
        std::string says;
    };
    const Case cases[] = {
        {"--frames", 1, "--frames needs a value"},
        {"--frames many", 1, "--frames needs a whole number from 0 to"},
        {"--frames -1", 1, "--frames needs a whole number from 0 to"},
        {"--frames 99999999999999999999", 1, "(out of range)"},
        {"--seed -3", 1, "--seed needs a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", 1, "(out of range)"},
        {"--what", 1, "unknown option \"--what\""},
        {"--headless --frames 1 --scene NoSuchScene", 1, "NoSuchScene: cannot read file"},
        {"--headless --frames 1 --scene 99", 1,
         "no scene with build index 99 (the scene list has "},
        {"--headless --frames 1 --scene 99999999999999", 1,
         "no scene with build index 99999999999999 (the scene list has "},
        {"--headless --frames 1 --scene " + someFolder, 1, "somefolder: is a folder"},
        {"--headless --frames 1 --input /nonexistent/input.json", 1, "/nonexistent/input.json"},
        {"--headless --frames 1 --input " + someFolder, 1, "--input"},
        {"--headless --frames 1 --profile " + someFolder, 1, "--profile"},
        {"--headless --frames 1 --dump " + someFolder, 1, "--dump"},
        {"--headless --frames 1 --content " + someFile, 1, "somefile: is a file"},
        {"--headless --frames 1 --content /nonexistent/content", 1, "no such folder"},
        {"--run-value", 1, "--run-value needs a value"},
        {"--run-value MainMenu.CurrentLevel", 1, "--run-value needs NAME=VALUE"},
        {"--headless --frames 1 --run-value MainMenu.Level=3", 1,
         "--run-value MainMenu.Level=3: no run value \"MainMenu.Level\""},
        {"--headless --frames 1 --run-value MainMenu.CurrentLevel=third", 1,
         "MainMenu.CurrentLevel takes a whole number, got \"third\""},
        {"--until", 1, "--until needs a value"},
        {"--headless --frames 1 --until GameManager.EnemiesKill", 1,
         "--until needs NAME=VALUE or NAME>=VALUE"},
        {"--headless --frames 1 --until 'GameManager.Kills>=3'", 1,
         "no run value \"GameManager.Kills\""},
        {"--headless --frames 1 --until 'GameManager.EnemiesKill>=many'", 1,
         "\"many\" is neither a number nor a run value that holds one"},
        {"--ads", 1, "--ads needs a value"},
        {"--headless --frames 1 --ads fill=2", 1, "--ads fill=2: fill is a share from 0 to 1"},
        {"--headless --frames 1 --ads faults=dup+slow", 1, "faults are dup, late, thread"},
        {"--help", 0, "usage: kestrel"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.options), c.exitCode) << c.options;
        EXPECT_NE(output().find(c.says), std::string::npos) << c.options << ": " << output();
    }
    EXPECT_NE(output().find("the first frame advances one physics step (0.02 s"), std::string::npos)
        << output();
}

// A scene of the test's own: a turned parent with a child, a hidden branch, a text and a sound.
const char* const kSmallScene = R"({"name": "Small", "objects": [
    {"name": "Base", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "AudioSource", "fields": {"clip": "switch", "playOnAwake": true,
                                                        "volume": 0.5}}],
     "children": [{"name": "Arm", "position": [0, 0, 2]}]},
    {"name": "Panel", "active": false, "children": [
        {"name": "Label", "components": [{"type": "Text", "fields": {"text": "Hello"}}]}]}]})";

TEST_F(Runner, TheDumpShowsTheSceneTreeAndWhatEachPartShows) {
    std::ofstream(folder / "small.json") << kSmallScene;
    ASSERT_EQ(run("--headless --frames 3 --content " KESTREL_CONTENT_DIR " --scene " +
                  path("small.json") + " --profile " + path("p.profile") + " --dump " +
                  path("dump.json")),
              0)
        << output();
    nlohmann::json result = dump("dump.json");
    std::map<std::string, nlohmann::json> objects;
    for (auto& object : result["objects"])
        objects[object["path"]] = object;
    ASSERT_EQ(objects.size(), 4u) << result["objects"].dump();

    const nlohmann::json& base = objects["Base"];
    EXPECT_EQ(base["tag"], "Player");
    EXPECT_EQ(base["layer"], 3);
    EXPECT_EQ(base["position"], nlohmann::json::array({1, 2, 3}));
    EXPECT_EQ(base["rotation"], nlohmann::json::array({0, 90, 0}));
    ASSERT_EQ(base["components"].size(), 1u);
    const nlohmann::json& source = base["components"][0];
    EXPECT_EQ(source["type"], "AudioSource");
    EXPECT_EQ(source["clip"], "switch");
    EXPECT_EQ(source["volume"], 0.5);
    EXPECT_EQ(source["playing"], nlohmann::json::array({"switch"})) << "0.05 s into a 0.12 s clip";

    // the child's world place: 2 forward of a parent turned 90° about y is 2 along +x
    const nlohmann::json& arm = objects["Base/Arm"];
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(arm["position"][axis].get<double>(), (std::vector<double>{3, 2, 3})[axis], 1e-5)
            << arm.dump();

    EXPECT_FALSE(objects["Panel"]["activeSelf"]);
    const nlohmann::json& label = objects["Panel/Label"];
    EXPECT_TRUE(label["activeSelf"]);
    EXPECT_FALSE(label["activeInHierarchy"]);
    EXPECT_EQ(label["components"][0]["text"], "Hello");

    EXPECT_EQ(result["subsystems"]["audio"]["listenerVolume"], 1);
    ASSERT_EQ(result["subsystems"]["audio"]["plays"].size(), 1u);
    EXPECT_EQ(result["subsystems"]["audio"]["plays"][0]["source"], "Base");
    EXPECT_EQ(result["subsystems"]["audio"]["plays"][0]["clip"], "switch");
    EXPECT_EQ(result["subsystems"]["render settings"]["fog"], false);
    EXPECT_EQ(result["dropped"], nlohmann::json({{"logLines", 0}, {"audioPlays", 0}}));
    EXPECT_NE(output().find("the run state did not change"), std::string::npos) << output();
}

TEST_F(Runner, TheSummarySaysWhatTheRunChanged) {
    ASSERT_EQ(run("--headless --frames 60 --scene MissionSetup --profile " + path("p.profile")), 0);
    EXPECT_NE(output().find("kestrel: 60 frames of \"MissionSetup\""), std::string::npos)
        << output();
    EXPECT_NE(output().find("GameManager.EnemiesToBeKilled 0 -> 3"), std::string::npos) << output();
}

TEST_F(Runner, ARunValueSetOnTheCommandLineChoosesTheMission) {
    ASSERT_EQ(run("--headless --frames 1 --scene MissionSetup --run-value "
                  "MainMenu.CurrentLevel=8 --profile " +
                  path("p.profile")),
              0);
    EXPECT_NE(output().find("GameManager.EnemiesToBeKilled 0 -> 5"), std::string::npos) << output();
}

TEST_F(Runner, AnUntilConditionEndsTheRunTheFrameItHolds) {
    // Mission 1 sets its kill target and time limit as it loads, so both conditions hold at once.
    ASSERT_EQ(run("--headless --frames 600 --scene MissionSetup --until "
                  "'GameManager.EnemiesToBeKilled>=3' --until MainMenu.CurrentLevel=4 --profile " +
                  path("p.profile")),
              0);
    EXPECT_NE(output().find("kestrel: --until GameManager.EnemiesToBeKilled>=3 held at 0.02 s"),
              std::string::npos)
        << output();
    EXPECT_NE(output().find("kestrel: 1 frame of"), std::string::npos) << output();
    // One run value against another; a condition that never holds spends the budget.
    ASSERT_EQ(run("--headless --frames 30 --scene MissionSetup --until "
                  "'GameManager.EnemiesKill>=GameManager.EnemiesToBeKilled' --profile " +
                  path("p.profile")),
              0);
    EXPECT_EQ(output().find("held at"), std::string::npos) << output();
    EXPECT_NE(output().find("kestrel: 30 frames of"), std::string::npos) << output();
}

TEST_F(Runner, TextThatIsNotUtf8IsEscapedInTheDump) {
    {
        // a profile string of bytes that are not UTF-8, as the store keeps it (as hex)
        kestrel::Log log;
        log.setEcho(false);
        kestrel::ProfileStore store(log);
        store.open((folder / "p.profile").string());
        store.setString("name", "caf\xe9");
        ASSERT_TRUE(store.save());
    }
    // and a file name that is not UTF-8 in a log line (a scene file that is not there)
    ASSERT_EQ(run("--headless --frames 1 --scene " + path("scene\xff.json") + " --profile " +
                  path("p.profile") + " --dump " + path("dump.json")),
              1);
    nlohmann::json result = dump("dump.json");
    bool escapedInLog = false;
    for (auto& line : result["log"])
        escapedInLog = escapedInLog ||
                       line["text"].get<std::string>().find("scene\\xff.json") != std::string::npos;
    EXPECT_TRUE(escapedInLog) << result["log"].dump();
    ASSERT_EQ(result["profile"].size(), 1u);
    EXPECT_EQ(result["profile"][0]["value"], "caf\\xe9");
}

TEST(EscapedUtf8, KeepsValidTextAndHexesEachBadByte) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8e\xaf",
         "gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8e\xaf"},
        {"\xff", "\\xff"},
        {"a\xc3", "a\\xc3"},                           // cut off
        {"\xc0\x80", "\\xc0\\x80"},                    // overlong zero
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
        {"\x80ok", "\\x80ok"},                         // a stray continuation byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(kestrel::escapedUtf8(c.text), c.escaped) << c.escaped;
}

TEST_F(Runner, TheUiGalleryAnswersATimelineOfTaps) {
    // Four taps that click (two retained buttons, the panel's Close, the immediate panel's own),
    // each with the switch sound; the rest drag sliders.
    ASSERT_EQ(run("--headless --frames 600 --scene \"UI Gallery\" --input " KESTREL_CONTENT_DIR
                  "/input/ui_gallery_taps.json"),
              0)
        << output();
    EXPECT_NE(output().find("4 sounds played, 0 log lines (0 errors)"), std::string::npos)
        << output();
}

// --ads reaches the simulated networks before the first scene: the gallery's banners are up
// after their latency, and with the ads off nothing is.
TEST_F(Runner, TheAdsOptionSetsTheNetworksAndTheDumpShowsWhatTheyShow) {
    auto shown = [&](const std::string& ads) {
        EXPECT_EQ(run("--headless --frames 60 --scene 'Ads Gallery' --profile " +
                      path("p.profile") + " --ads " + ads + " --dump " + path("ads.json")),
                  0)
            << output();
        std::vector<std::string> kinds;
        nlohmann::json result = dump("ads.json");
        for (auto& ad : result["subsystems"]["adsdk"]["onScreen"])
            kinds.push_back(ad["kind"].get<std::string>() + " " + ad["unit"].get<std::string>());
        return kinds;
    };
    EXPECT_EQ(shown("latency=0.2s"), (std::vector<std::string>{"banner kestrel-banner-main",
                                                               "banner kestrel-banner-rectangle"}));
    EXPECT_EQ(shown("latency=2s"), std::vector<std::string>{}) << "not loaded after one second";
    EXPECT_EQ(shown("off"), std::vector<std::string>{});
}
