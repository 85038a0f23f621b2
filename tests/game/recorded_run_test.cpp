// Recorded runs through the kestrel binary: every shipped scene recorded and replayed frame for
// frame, a replay with one input changed stopping at that frame and naming what drifted, the
// recordings kept in the repository still replaying, and bad or cut files refused in one line.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/temp_folder.h"

namespace {

using kestrel::CommandResult;

class RecordedRun : public testing::Test {
protected:
    RecordedRun() : temp("kestrel-recorded-run") {}

    // kestrel with the options, its profile and log in the test's folder.
    CommandResult kestrel(const std::string& options) {
        return kestrel::runCommand("XDG_DATA_HOME='" + temp.path() + "' '" KESTREL_BINARY "' " +
                                   options + " 2>&1");
    }
    // The path quoted for the shell.
    std::string file(const std::string& name) const {
        std::string quoted = temp.file(name);
        quoted.insert(quoted.begin(), '\'');
        return quoted += '\'';
    }

    std::vector<std::string> lines(const std::string& name) const {
        std::ifstream in(temp.file(name));
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);)
            read.push_back(line);
        return read;
    }
    void write(const std::string& name, const std::vector<std::string>& text,
               bool lastNewline = true) const {
        std::ofstream out(temp.file(name), std::ios::binary);
        for (size_t i = 0; i < text.size(); ++i)
            out << text[i] << (i + 1 < text.size() || lastNewline ? "\n" : "");
    }

    // A mission of Industrial_map played by the bot for `frames` frames, recorded as `name`.
    void recordMission(const std::string& name, int frames) {
        CommandResult recorded = kestrel(
            "--headless --bot --scene Industrial_map --run-value MainMenu.CurrentLevel=5 "
            "--frames " +
            std::to_string(frames) + " --record " + file(name));
        ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    }

    kestrel::TempFolder temp;
};

std::string hexOf(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST_F(RecordedRun, EveryShippedSceneReplaysFrameForFrame) {
    std::ifstream list(KESTREL_CONTENT_DIR "/build.json");
    const nlohmann::json scenes = nlohmann::json::parse(list)["scenes"];
    ASSERT_FALSE(scenes.empty());
    for (const auto& scene : scenes) {
        const std::string name = scene["name"];
        SCOPED_TRACE(name);
        // The bot plays every scene: where there is nothing to fight it still walks and looks,
        // and its input is recorded like a person's.
        CommandResult recorded = kestrel("--headless --bot --frames 240 --scene '" + name +
                                         "' --record " + file("scene.rec"));
        ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
        CommandResult replayed = kestrel("--headless --replay " + file("scene.rec"));
        EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
        EXPECT_NE(replayed.output.find("240 frames replayed, each matching its recorded digest"),
                  std::string::npos)
            << replayed.output;
    }
}

TEST_F(RecordedRun, OneChangedInputStopsTheReplayAtItsFrame) {
    recordMission("mission.rec", 400);
    std::vector<std::string> text = lines("mission.rec");
    // Frame 300 gets a hard turn of the view that the recorded run never made.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i].rfind("frame 300 ", 0) != 0) continue;
        const size_t motion = text[i].find(" motion ");
        ASSERT_NE(motion, std::string::npos);
        const size_t count = motion + 8, end = text[i].find(' ', count);
        const int entries = std::stoi(text[i].substr(count, end - count));
        text[i] = text[i].substr(0, count) + std::to_string(entries + 1) + " 999 0x1.4p+5" +
                  text[i].substr(end);
        text.insert(text.begin() + long(i), "name 999 " + hexOf("Mouse X"));
        break;
    }
    write("changed.rec", text);
    CommandResult replayed = kestrel("--headless --replay " + file("changed.rec"));
    EXPECT_EQ(replayed.exitCode, 3) << replayed.output;
    EXPECT_NE(replayed.output.find("diverged from its recording at frame 300 "), std::string::npos)
        << replayed.output;
    EXPECT_NE(replayed.output.find("differ"), std::string::npos) << replayed.output;
    // It stops there: the summary counts the 301 frames run, not the 400 recorded.
    EXPECT_NE(replayed.output.find("301 frames of"), std::string::npos) << replayed.output;
}

TEST_F(RecordedRun, BadAndCutRecordingsSayWhatIsWrongInOneLine) {
    recordMission("good.rec", 60);
    const std::vector<std::string> good = lines("good.rec");
    auto edited = [&](const std::string& kind, const std::string& with) {
        std::vector<std::string> text = good;
        for (std::string& line : text)
            if (line.rfind(kind + " ", 0) == 0) {
                line = with;
                break;
            }
        return text;
    };
    auto frameLine = [&](int frame) {
        for (size_t i = 0; i < good.size(); ++i)
            if (good[i].rfind("frame " + std::to_string(frame) + " ", 0) == 0) return i;
        return size_t(0);
    };
    std::vector<std::string> cut(good.begin(), good.begin() + long(frameLine(40)) + 1);
    cut.back().resize(cut.back().size() / 2);
    // Another content: one scene file's hash and the whole folder's differ from this build's.
    std::vector<std::string> otherContent = good;
    for (std::string& line : otherContent) {
        if (line.rfind("content ", 0) == 0) line = "content 0123456789abcdef" + line.substr(24);
        if (line.rfind("content-file " + hexOf("scenes/industrial_map.json") + " ", 0) == 0)
            line = line.substr(0, line.size() - 16) + "0123456789abcdef";
    }
    struct Case {
        const char* label;
        std::vector<std::string> text;
        bool lastNewline;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"empty", {}, false, 1, "is empty, not a kestrel recording"},
        {"not a recording", {"hello"}, true, 1, ":1: not a kestrel recording"},
        {"another format", {"kestrel-recording 2"}, true, 1, "another format version"},
        {"header only", {good[0], good[1]}, true, 1, "cut short in its header"},
        {"broken frame", edited("frame", "frame 0 0x1p-6 axes 1 77"), true, 1, ": frame: "},
        {"frames out of order", edited("frame", "frame 5 0x1p-6"), true, 1,
         "frame 5 where frame 0 belongs"},
        {"unknown record", edited("seed", "speed 3"), true, 1, "unknown header record \"speed\""},
        {"other content", otherContent, true, 1,
         "recorded on other content (scenes/industrial_map.json changed)"},
        {"cut mid-frame", cut, false, 0, "cut short (no end line); replaying its 40 whole frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write("bad.rec", c.text, c.lastNewline);
        CommandResult replayed = kestrel("--headless --replay " + file("bad.rec"));
        EXPECT_EQ(replayed.exitCode, c.exitCode) << replayed.output;
        EXPECT_NE(replayed.output.find(c.says), std::string::npos) << replayed.output;
    }
    // Options that would make it another run are refused, not ignored.
    CommandResult withBot = kestrel("--headless --bot --replay " + file("good.rec"));
    EXPECT_EQ(withBot.exitCode, 1);
    EXPECT_NE(withBot.output.find("leave out --bot"), std::string::npos) << withBot.output;
}

// The ads' settings are part of the run (an interstitial over the menu holds the player up), so
// the recording keeps them and its replay meets the same ads: with the ads off, none loads. A
// recording from before they were kept still reads, and replays on the defaults.
TEST_F(RecordedRun, TheAdsSettingIsRecordedAndTheReplayMeetsTheSameAds) {
    CommandResult recorded =
        kestrel("--headless --bot --frames 700 --ads off --record " + file("no_ads.rec"));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::string adLoaded = "Interstitial ad loaded";
    EXPECT_EQ(recorded.output.find(adLoaded), std::string::npos) << recorded.output;
    std::vector<std::string> text = lines("no_ads.rec");
    const auto ads = std::find_if(text.begin(), text.end(), [](const std::string& line) {
        return line.rfind("ads ", 0) == 0;
    });
    ASSERT_NE(ads, text.end());
    EXPECT_EQ(*ads, "ads " + hexOf("off"));
    CommandResult replayed = kestrel("--headless --replay " + file("no_ads.rec"));
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("700 frames replayed, each matching its recorded digest"),
              std::string::npos)
        << replayed.output;
    EXPECT_EQ(replayed.output.find(adLoaded), std::string::npos) << replayed.output;

    // The same file without its ads line reads as an older recording, played on the default ads.
    text.erase(ads);
    write("older.rec", text);
    CommandResult older = kestrel("--headless --replay " + file("older.rec"));
    EXPECT_EQ(older.exitCode, 0) << older.output;
    EXPECT_NE(older.output.find("700 frames replayed"), std::string::npos) << older.output;
    EXPECT_NE(older.output.find(adLoaded), std::string::npos) << older.output;

    // Another setting on a replay's command line would make it another run: refused.
    CommandResult withAds = kestrel("--headless --ads fill=0 --replay " + file("no_ads.rec"));
    EXPECT_EQ(withAds.exitCode, 1);
    EXPECT_NE(withAds.output.find("leave out --ads"), std::string::npos) << withAds.output;
}

TEST_F(RecordedRun, ReplayLeavesThePlayersProfileAlone) {
    // The replay runs on the profile the recording began with, held in memory: the mission it
    // plays again saves nothing over the player's own.
    const std::string profile = temp.file("kestrel/profile.kestrel");
    recordMission("mission.rec", 120);
    ASSERT_TRUE(std::ifstream(profile).good());
    std::ifstream before(profile, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(before)), {});
    CommandResult replayed = kestrel("--headless --replay " + file("mission.rec"));
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    std::ifstream after(profile, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), kept);
}

// The compiler this test (and the game beside it) was built with, as a recording names it.
std::string thisBuild() {
#if defined(__clang__)
    return "clang " __clang_version__;
#else
    return "gcc " __VERSION__;
#endif
}

// Recordings kept in the repository, made by scripts/record-fixtures: they replay on the content
// as it is committed. When the content changes they say so, and the script makes them again.
// They are made by the default build's compiler; another compiler's build may round a float
// otherwise somewhere, so there they are not held to the frame.
TEST_F(RecordedRun, KeptRecordingsStillReplay) {
    for (const char* name : {"industrial_map_mission_1.rec", "player_yard.rec"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(KESTREL_TEST_FIXTURES "/recordings/") + name;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line) && line.rfind("build ", 0) != 0) {
        }
        if (line != "build " + hexOf(thisBuild()))
            GTEST_SKIP() << name << " was recorded by a build of another compiler; this one is "
                         << thisBuild();
        CommandResult replayed = kestrel(
            "--headless --replay '" KESTREL_TEST_FIXTURES "/recordings/" + std::string(name) + "'");
        EXPECT_EQ(replayed.exitCode, 0)
            << replayed.output << "(after a content change, run scripts/record-fixtures)";
        EXPECT_NE(replayed.output.find("each matching its recorded digest"), std::string::npos);
    }
}

}  // namespace
