// The designer table of the 48 missions (tools/contentgen/mission_table.py): the shipped table
// passes its own rules, and each kind of bad row is refused with one line naming the table,
// the row and the field; a scene built from a table with bad rows leaves those missions
// unplayable, says so again when one is chosen, and plays every other.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/mainmenu.h"
#include "mission/gameplayscript.h"
#include "platform/core/engine.h"
#include "platform/profile/profile_test_files.h"
#include "support/engine_fixture.h"
#include "support/run_command.h"

namespace {

using kestrel::TempFolder;
using kestrel::writeFile;

// A Python string literal of `text`.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // Backslashes and single quotes get a backslash, so rows[4][0] = 'desert' arrives in
        // Python as one string. A newline would pass through as it is and break the literal, so a
        // change has to stay on one line.
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + "'";
}

using Checked = kestrel::CommandResult;

// Runs the table's check once for every change (Python statements on `rows`, a copy of the
// shipped table as lists, and `templates`, the template names the scene can place), each on a
// fresh copy; prints one line a change: "ok" or the refusal.
Checked checkTable(const std::vector<std::string>& changes) {
    // The tools folder goes to the front of the import path, so contentgen is found there first. E
    // is imported for the changes, which build enemy entries with it.
    std::string program =
        "import sys; sys.path.insert(0, '" KESTREL_SOURCE_DIR
        "/tools')\n"
        "from contentgen.mission_table import MISSION_ROWS, TEMPLATE_OF, E, check_rows\n"
        "changes = []\n";
    for (const std::string& change : changes)
        program += "changes.append(" + quoted(change) + ")\n";
    // Rows become lists because a change assigns to their cells, and go back to tuples for the
    // check. The copy is one level deep: a group's own list is still shared with the shipped
    // table, so a change must replace a cell and not alter it in place, or it would leak into
    // later changes. Just ValueError counts as a refusal; another exception ends the script with a
    // traceback and a failing status.
    program +=
        "for change in changes:\n"
        "    rows = [list(row) for row in MISSION_ROWS]\n"
        "    templates = set(TEMPLATE_OF.values())\n"
        "    exec(change)\n"
        "    try:\n"
        "        check_rows([tuple(row) for row in rows], templates)\n"
        "        print('ok')\n"
        "    except ValueError as fault:\n"
        "        print(fault)\n";
    // The folder has to outlive the run below, since Python reads the script from it.
    TempFolder folder("kestrel-mission-table-test");
    const std::string path = folder.path() + "/check.py";
    writeFile(path, program);
    return kestrel::runCommand("python3 '" + path + "' 2>&1");
}

// The line is the whole refusal, compared exactly, unlike the partial matches of the other script
// tests.
struct BadRow {
    const char* name;
    const char* change;
    const char* line;
};

// Row numbers count from 0, so row 46 is mission 47. The cases sit close to the limits: for a
// group of 5, kill targets 0 and 6 are both refused. Each vehicle case breaks one limit and keeps
// the other: 3 tanks and 2 helicopters make 5, above 4 but within 6 vehicles, while 3 tanks and 4
// turrets make 3, within 4, but 7 vehicles, above 6.
const BadRow kBadRows[] = {
    {"MissingArea", "rows[4][0] = 'desert'",
     "MISSION_ROWS[4].area: no map area \"desert\" (the areas are industrial, jungle, snow)"},
    {"AreaOfAnotherCelebration", "rows[1][0] = 'snow'; rows[1][1] = 'pass'",
     "MISSION_ROWS[1].area: mission 1 celebrates in another area than snow"},
    {"MissingStartPoint", "rows[12][1] = 'yard'",
     "MISSION_ROWS[12].start: no start point \"yard\" in the snow area"},
    {"MissingTemplate", "templates.discard('tank')",
     "MISSION_ROWS[14].group[1].kind: no template \"tank\""},
    {"UnknownKind", "rows[2][5] = [E('soldier', 3), E('dragon', 1)]",
     "MISSION_ROWS[2].group[1].kind: no template for the enemy kind \"dragon\""},
    {"EmptyGroup", "rows[5][5] = []; rows[5][2] = 1", "MISSION_ROWS[5].group: no enemies"},
    {"OnlyCiviliansIsEmpty", "rows[5][5] = [E('people', 3)]", "MISSION_ROWS[5].group: no enemies"},
    {"KillTargetZero", "rows[3][2] = 0",
     "MISSION_ROWS[3].kills: a kill target of 0 for a group of 5 enemies"},
    {"KillTargetAboveTheGroup", "rows[3][2] = 6",
     "MISSION_ROWS[3].kills: a kill target of 6 for a group of 5 enemies"},
    {"NegativeTimeLimit", "rows[20][3] = -1",
     "MISSION_ROWS[20].time: a time limit of -1 s: it can't be negative"},
    {"TwoFactionsInOneGroup", "rows[1][5] = [E('soldier', 3), E('rival', 2)]",
     "MISSION_ROWS[1].group: soldiers and rivals in one group fight each other"},
    {"ReinforcementsTooFewToWaitFor",
     "rows[9][5] = [E('soldier', 4), E('soldier', 5, 'far', 'wave2')]",
     "MISSION_ROWS[9].group: level10Enemies waits for 5 kills, the first wave has 4"},
    {"SleepingSwitcher", "rows[10][5] = [E('raider', 4, 'near', 'asleep', 'switch')]",
     "MISSION_ROWS[10].group[0].flags: a raider sleeps or switches, not both"},
    {"TooManyRocketBursts",
     "rows[33][5] = [E('soldier', 10), E('tank', 3, 'far'), E('helicopter', 2, 'far')]",
     "MISSION_ROWS[33].group: 5 tanks, helicopters and jets, 5 vehicles with the turrets: 4 and "
     "6 at most, or their blasts overwhelm the player"},
    {"TooManyVehiclesWithTheTurrets",
     "rows[42][5] = [E('soldier', 12), E('tank', 3, 'far'), E('turret', 4, 'flank')]",
     "MISSION_ROWS[42].group: 3 tanks, helicopters and jets, 7 vehicles with the turrets: 4 and "
     "6 at most, or their blasts overwhelm the player"},
    {"BombElsewhere", "rows[46][6] = ['bomb']",
     "MISSION_ROWS[46].scripts: the bomb mission is mission 47 (\"Levelnumber\" 47)"},
};

}  // namespace

// One run of the check for the shipped table and every bad row, as the interpreter is slow to
// start.
TEST(MissionTable, TheShippedTablePassesAndEachBadRowIsRefusedWithOneLine) {
    // The empty change runs nothing, so the first answer is for the shipped table as it stands.
    std::vector<std::string> changes{""};
    std::string expected = "ok\n";
    // Changes and expected lines grow in step, as the script answers in the order it was given
    // them.
    for (const BadRow& bad : kBadRows) {
        changes.push_back(bad.change);
        expected += std::string(bad.line) + "\n";
    }
    Checked checked = checkTable(changes);
    // Refused rows don't make the script fail, since it catches and prints them; another status
    // means Python itself broke off.
    EXPECT_EQ(checked.exitCode, 0);
    // Comparing the whole output also catches a second line for one row and an answer out of
    // order.
    EXPECT_EQ(checked.output, expected);
}

namespace {

// A suite of its own on the engine fixture, which supplies engine, log() and frames().
class BadTableScene : public EngineTest {};

}  // namespace

// Python builds one scene file from a table with two bad rows, and the engine then opens that file
// afresh for each of four missions, two bad and two good.
TEST_F(BadTableScene, EachBadRowLeavesItsMissionUnplayableAndTheOthersPlay) {
    TempFolder folder("kestrel-bad-table-scene");
    const std::string scene = folder.path() + "/industrial_map.json";
    const std::string program = "import json, sys; sys.path.insert(0, '" KESTREL_SOURCE_DIR
                                "/tools')\n"
                                "from contentgen.mission_table import MISSION_ROWS\n"
                                "from contentgen.industrial_map import industrial_map_scene\n"
                                "rows = [list(row) for row in MISSION_ROWS]\n"
                                "rows[4][0] = 'desert'\n"
                                "rows[20][3] = -1\n"
                                "json.dump(industrial_map_scene([tuple(r) for r in rows]), open(" +
                                quoted(scene) + ", 'w'))\n";
    writeFile(folder.path() + "/build.py", program);
    const Checked built = kestrel::runCommand("python3 '" + folder.path() + "/build.py' 2>&1");
    // Without a built scene nothing below means anything, so the test stops here. The status is 0
    // in spite of the bad rows, because the builder reports them and carries on.
    ASSERT_EQ(built.exitCode, 0) << built.output;
    // Both faults are reported in one run, in row order. The text counts missions from 1, so row 4
    // is mission 5 here, while the engine's log and object names below count from 0.
    EXPECT_EQ(built.output,
              "MISSION_ROWS[4].area: no map area \"desert\" (the areas are industrial, jungle, "
              "snow) (mission 5 is left unplayable)\n"
              "MISSION_ROWS[20].time: a time limit of -1 s: it can't be negative (mission 21 is "
              "left unplayable)\n");
    struct Case {
        int mission;
        bool playable;
    };
    // Missions 5 and 19 are the direct neighbours of the bad rows 4 and 20, so a mix-up of the two
    // ways of counting would show as a playable mission shut or a bad one open.
    for (Case c : {Case{4, false}, Case{20, false}, Case{5, true}, Case{19, true}}) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        // The log is emptied for each mission, so the error count below belongs to this opening
        // alone.
        log().clear();
        // The level is static and outlives a scene, so it is set before the scene opens: the
        // refusal is looked for straight after openScene, before a frame has run.
        MainMenu::CurrentLevel = c.mission;
        kestrel::Status status = engine->openScene(scene);
        ASSERT_TRUE(status.ok()) << status.message();
        const std::string line = "GameplayScript: mission " + std::to_string(c.mission) +
                                 " can't be played: Enemies[" + std::to_string(c.mission) +
                                 "] names no group";
        EXPECT_EQ(log().contains(line, kestrel::LogLevel::Error), !c.playable);
        // A bad row costs exactly one error and a good one none, so an unrelated error fails the
        // case too.
        EXPECT_EQ(log().count(kestrel::LogLevel::Error), c.playable ? 0u : 1u);
        frames(1);
        engine->findObjectOfType<GameplayScript>()->StartMission();
        kestrel::GameObject* missions = engine->find("Missions");
        ASSERT_NE(missions, nullptr);
        kestrel::Transform* group =
            missions->transform().find("Mission " + std::to_string(c.mission));
        // The group's object must exist for a bad row as well; what differs is whether
        // StartMission has made it active.
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->gameObject().activeSelf(), c.playable);
    }
}
