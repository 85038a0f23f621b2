// scripts/check-includes on small source trees: a tree that keeps the layers passes, and each kind
// of crossing include fails with the file, the line and what to include instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/profile/profile_test_files.h"
#include "support/run_command.h"

namespace {

using kestrel::TempFolder;
using kestrel::writeFile;
using CheckResult = kestrel::CommandResult;

// The root stands in single quotes so that a path with spaces stays one argument; a path holding a
// single quote would end it early. The script is always the checkout's own, whatever tree it looks
// at, and 2>&1 puts its complaints in the same output the tests search.
CheckResult checkIncludes(const std::string& root) {
    return kestrel::runCommand("'" KESTREL_SOURCE_DIR "/scripts/check-includes' '" + root +
                               "' 2>&1");
}

// A tree that keeps the layers; a case spoils it with one file.
class GoodTree {
public:
    // The files hold just enough text to have includes at known lines: they are read by the script
    // and not built here. Each include below is one the layers allow, so a case that adds a single
    // file has a single reason to fail.
    GoodTree() {
        // A platform module with a public and a private header, a game folder and the base.
        write("src/platform/core/math_types.h", "#pragma once\n#include <glm/vec3.hpp>\n");
        // A public platform header may bring in the standard library. One of the cases rewrites
        // this file with a library include instead, which is refused.
        write("src/platform/core/scene_loader.h", "#pragma once\n#include <string>\n");
        // The guard makes the header private to its module, and its #error names the public header
        // to use. The case that includes it from src/player/ expects that same replacement in the
        // fault.
        write("src/platform/core/scene_data.h",
              "#pragma once\n#ifndef KESTREL_BUILDING_PLATFORM_CORE\n"
              "#error \"scene_data.h is private to its module: include "
              "platform/core/scene_loader.h instead\"\n#endif\n");
        // A library and a private header are both fine in a source file of the module that owns
        // them. The same nlohmann include is a fault in src/mission/loader.cpp and in the public
        // scene_loader.h.
        write("src/platform/core/scene_parse.cpp",
              "#include <nlohmann/json.hpp>\n#include \"platform/core/scene_data.h\"\n");
        write("src/state/run_state.h", "#pragma once\n#include \"platform/core/math_types.h\"\n");
        write("src/mission/gamemanager.h",
              "#pragma once\n#include <vector>\n#include \"state/run_state.h\"\n"
              "#include \"platform/core/scene_loader.h\"\n");
        // This file lies directly in src/, in no layer's folder, and may still include the game.
        write("src/main.cpp", "#include <cstdio>\n#include \"mission/gamemanager.h\"\n");
        // A kit on the platform and its own headers, and a kit the game includes.
        write("src/kits/npc/npc_shot.h", "#pragma once\n#include \"platform/core/math_types.h\"\n");
        // A kit may use its own headers and the platform's public ones. Includes of state/,
        // player/ or another kit are the faults that three kinds of cases try.
        write("src/kits/npc/npc_attack.cpp",
              "#include \"kits/npc/npc_shot.h\"\n#include \"platform/core/scene_loader.h\"\n");
        write("src/kits/weapons/rocket.h", "#pragma once\n#include <string>\n");
        // The game may include a kit; npc_brain.cpp among the cases tries the opposite direction.
        write("src/player/soldier_part.h", "#pragma once\n#include \"kits/npc/npc_shot.h\"\n");
        // The game's folders, each including only folders below it.
        write("src/enemies/radar.h", "#pragma once\n#include \"state/run_state.h\"\n");
        write("src/frontend/settings/settings.h", "#pragma once\n#include \"state/run_state.h\"\n");
        // The player folder stands above both enemies and frontend, so it may include either.
        // Those two stand side by side and may not include each other.
        write("src/player/gun.h",
              "#pragma once\n#include \"enemies/radar.h\"\n#include "
              "\"frontend/settings/settings.h\"\n");
        write("src/mission/timer.cpp",
              "#include \"player/gun.h\"\n#include \"mission/gamemanager.h\"\n");
        write("src/game/classes.cpp",
              "#include \"mission/gamemanager.h\"\n#include \"player/gun.h\"\n");
    }
    void write(const std::string& path, const std::string& text) {
        std::filesystem::path file = std::filesystem::path(folder_.path()) / path;
        std::filesystem::create_directories(file.parent_path());
        writeFile(file.string(), text);
    }
    const std::string& root() const { return folder_.path(); }

private:
    // One folder for each tree, so a file that spoils one case can't reach the next.
    TempFolder folder_;
};

TEST(CheckIncludes, TreeThatKeepsTheLayersPasses) {
    GoodTree tree;
    CheckResult result = checkIncludes(tree.root());
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // With stderr merged in, this also fails on a warning that leaves the exit status at 0.
    EXPECT_EQ(result.output, "");
}

TEST(CheckIncludes, EachCrossingIncludeFailsNamingFileLineAndFix) {
    struct Case {
        const char* file;
        const char* text;
        // It is searched for anywhere in the output, so it may leave out the start of the line, as
        // the <stdio.h> case does, or its end.
        const char* expected;  // part of the fault line
    };
    const Case cases[] = {
        {"src/mission/loader.cpp", "#include <string>\n#include <nlohmann/json.hpp>\n",
         "src/mission/loader.cpp:2: <nlohmann/json.hpp> is a library header: include "
         "platform/core/engine.h"},
        {"src/player/gun.h", "#pragma once\n\n#include \"platform/core/scene_data.h\"\n",
         "src/player/gun.h:3: platform/core/scene_data.h is private to its platform module: "
         "include platform/core/scene_loader.h instead"},
        {"src/state/keys.h", "#include \"mission/gamemanager.h\"\n",
         "src/state/keys.h:1: mission/gamemanager.h: src/state/ is the base of the game"},
        {"src/main.cpp", "#include \"SDL.h\"\n",
         "src/main.cpp:1: \"SDL.h\" is not a file under src/"},
        {"src/kits/counter.cpp", "#include <stdio.h>\n", "include <cstdio> instead"},
        {"src/enemies/tank.cpp", "#include <unistd.h>\n",
         "src/enemies/tank.cpp:1: <unistd.h> is a library or system header"},
        {"src/platform/core/scene_loader.h", "#pragma once\n#include <nlohmann/json.hpp>\n",
         "src/platform/core/scene_loader.h:2: #include <nlohmann/json.hpp>: a public platform "
         "header must not bring a library to the game"},
        {"src/platform/core/engine.cpp", "#include \"mission/gamemanager.h\"\n",
         "src/platform/core/engine.cpp:1: mission/gamemanager.h: the platform includes no game"},
        {"src/kits/npc/npc_brain.cpp",
         "#include \"kits/npc/npc_shot.h\"\n#include \"player/soldier_part.h\"\n",
         "src/kits/npc/npc_brain.cpp:2: player/soldier_part.h: a kit includes no game code"},
        {"src/kits/npc/npc_run.h", "#pragma once\n#include \"state/run_state.h\"\n",
         "src/kits/npc/npc_run.h:2: state/run_state.h: a kit includes no game code"},
        {"src/kits/weapons/rocket.cpp", "#include \"kits/npc/npc_shot.h\"\n",
         "src/kits/weapons/rocket.cpp:1: kits/npc/npc_shot.h: a kit includes no other kit"},
        // The game's order: upward, from a folder's subfolder, by a relative path, sideways.
        {"src/player/controller.cpp",
         "#include \"player/gun.h\"\n#include \"mission/gamemanager.h\"\n",
         "src/player/controller.cpp:2: mission/gamemanager.h: src/mission/ stands above "
         "src/player/ in the game's order (state, ads, frontend | enemies, player, mission | demo, "
         "game, from the bottom up)"},
        {"src/frontend/settings/settings.cpp", "#include \"player/gun.h\"\n",
         "src/frontend/settings/settings.cpp:1: player/gun.h: src/player/ stands above "
         "src/frontend/"},
        {"src/ads/admanager.cpp", "#include <string>\n#include \"../game/classes.cpp\"\n",
         "src/ads/admanager.cpp:2: game/classes.cpp: src/game/ stands above src/ads/"},
        {"src/enemies/tank.cpp", "#include \"frontend/settings/settings.h\"\n",
         "src/enemies/tank.cpp:1: frontend/settings/settings.h: src/enemies/ and src/frontend/ "
         "stand side by side"},
        {"src/weather/rain.cpp", "#include \"state/run_state.h\"\n",
         "src/weather/: a folder in no layer"},
    };
    for (const Case& c : cases) {
        GoodTree tree;
        tree.write(c.file, c.text);
        CheckResult result = checkIncludes(tree.root());
        // Exactly 1, not just any failure: a shell that can't find or start the script gives 127
        // or 126, which must not pass for a fault found.
        EXPECT_EQ(result.exitCode, 1) << c.file << ":\n" << result.output;
        EXPECT_NE(result.output.find(c.expected), std::string::npos)
            << "expected \"" << c.expected << "\" in:\n"
            << result.output;
    }
}

// The guide states the order the check holds, in the words of the check's faults.
TEST(CheckIncludes, TheArchitectureGuideStatesTheOrderItHolds) {
    CheckResult order =
        kestrel::runCommand("'" KESTREL_SOURCE_DIR "/scripts/check-includes' --order");
    // Both checks stop the test, because an empty order would leave a search for two bare
    // backticks, which any code fence in the guide satisfies.
    ASSERT_EQ(order.exitCode, 0) << order.output;
    ASSERT_FALSE(order.output.empty());
    // The first line alone is the order; if there is no newline, find gives npos and substr takes
    // the whole output.
    const std::string line = order.output.substr(0, order.output.find('\n'));
    std::string guide = kestrel::readFile(KESTREL_SOURCE_DIR "/docs/architecture.md");
    // The guide's prose may wrap in the middle of the order. With newlines turned into spaces,
    // "state, ads,\nfrontend" matches "state, ads, frontend"; a wrapped line that is also indented
    // would leave extra spaces and not match.
    std::replace(guide.begin(), guide.end(), '\n', ' ');
    // The backticks on both sides make the guide's code span equal the order exactly, so a longer
    // or shorter one doesn't count.
    EXPECT_NE(guide.find("`" + line + "`"), std::string::npos)
        << "docs/architecture.md does not state the order `" << line << "`";
}

TEST(CheckIncludes, TheRepositoryKeepsTheLayers) {
    CheckResult result = checkIncludes(KESTREL_SOURCE_DIR);
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

}  // namespace
