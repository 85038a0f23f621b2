// A mission the mission table leaves unplayable, as the menu built from the same table shows it:
// a no-entry sign instead of a padlock, a button that never answers however far the player has
// come, and no start when it is asked for all the same: one line says why and the menu stays on
// the grid. Every other mission opens and starts as it would.

#include <string>

#include "frontend/menu_scene.h"
#include "platform/core/scene.h"
#include "platform/profile/profile_store.h"
#include "platform/profile/profile_test_files.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

using namespace kestrel;

namespace {

class UnplayableMission : public MenuSceneTest {
protected:
    Button& mission(int n) {
        return *at(std::string(kGrid) + "/Grid/Mission " + std::to_string(n))
                    .getComponent<Button>();
    }
    bool mark(int n, const char* which) {
        return shown(std::string(kGrid) + "/Grid/Mission " + std::to_string(n) + "/" + which);
    }
};

}  // namespace

TEST_F(UnplayableMission, TheGridShowsItOutAndNeverStartsIt) {
    // Missions 5 and 21 of the table are bad; the menu is built from that table.
    TempFolder folder("kestrel-unplayable-missions");
    const std::string scene = folder.path() + "/main_menu.json";
    writeFile(folder.path() + "/build.py",
              "import json, sys; sys.path.insert(0, '" KESTREL_SOURCE_DIR
              "/tools')\n"
              "from contentgen.mission_table import MISSION_ROWS\n"
              "from contentgen.main_menu import main_menu_scene\n"
              "rows = [list(row) for row in MISSION_ROWS]\n"
              "rows[4][0] = 'desert'\n"
              "rows[20][3] = -1\n"
              "json.dump(main_menu_scene([tuple(r) for r in rows]), open('" +
                  scene + "', 'w'))\n");
    const CommandResult built = runCommand("python3 '" + folder.path() + "/build.py' 2>&1");
    ASSERT_EQ(built.exitCode, 0) << built.output;

    MenuAds& ads = addAds();
    engine->profile().setInt("FPlevels", 47);  // every mission reached
    Status opened = engine->openScene(scene);
    ASSERT_TRUE(opened.ok()) << opened.message();
    menu = MainMenu::Instance();
    ASSERT_NE(menu, nullptr);
    frames(1);
    EXPECT_FALSE(mission(5).interactable) << "out before the grid is opened";
    click(std::string(kMain) + "/PlayButton");
    click(std::string(kGarage) + "/SelectButton");
    frames(1);
    for (int n = 1; n <= MainMenu::kMissions; ++n) {
        SCOPED_TRACE(n);
        const bool out = n == 5 || n == 21;
        EXPECT_EQ(mission(n).interactable, !out);
        EXPECT_EQ(mark(n, "Unplayable"), out);
        EXPECT_FALSE(mark(n, "Lock"));
    }
    EXPECT_EQ(menu->missionFault(4),
              "MISSION_ROWS[4].area: no map area \"desert\" (the areas are "
              "industrial, jungle, snow)");
    EXPECT_EQ(menu->missionFault(5), "");

    // Asked for all the same (a button's call bound elsewhere), it says why and stays.
    ads.calls.clear();
    log().clear();
    menu->LevelSelect(21);
    EXPECT_TRUE(
        log().contains("MainMenu: mission 21 can't be played: MISSION_ROWS[20].time: a "
                       "time limit of -1 s: it can't be negative",
                       LogLevel::Warning));
    EXPECT_EQ(screens(), "LevelSelectPanel");
    EXPECT_EQ(menu->async, nullptr);
    EXPECT_TRUE(ads.calls.empty());
    frames(2);
    EXPECT_EQ(engine->activeScene()->name(), "MainMenu");

    // With fewer missions reached, the bad one still shows its sign, not a padlock.
    engine->profile().setInt("FPlevels", 2);
    menu->FirstMod();
    frames(1);
    EXPECT_TRUE(mark(5, "Unplayable"));
    EXPECT_FALSE(mark(5, "Lock"));
    EXPECT_TRUE(mark(4, "Lock"));
    EXPECT_TRUE(mission(3).interactable);

    // The next mission starts as it would.
    menu->LevelSelect(3);
    EXPECT_NE(menu->async, nullptr);
    EXPECT_EQ(MainMenu::CurrentLevel, 2);
}
