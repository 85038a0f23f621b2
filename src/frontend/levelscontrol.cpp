/*
 * Gates ten missions by the gun stored in the profile. A press looks the mission up in a fixed
 * table and compares its gun with "Gunslteded"; it then either opens the advice popup or starts a
 * background load and records the mission. The load handle doubles as the flag that a mission has
 * been picked, so later presses are ignored.
 */
#include "frontend/levelscontrol.h"

#include <algorithm>
#include <array>

#include "frontend/mainmenu.h"
#include "frontend/panels.h"
#include "platform/core/engine.h"
#include "platform/profile/profile_store.h"

using namespace kestrel;
using frontend::show;

namespace {

// Shop guns are numbered from 0, so -1 can't match a real one.
constexpr int kAnyGun = -1;
constexpr const char* kCloseQuarters = "Use upgraded Zurivuv CQ Weapon to clear next mission";
constexpr const char* kSniper = "Use upgraded Sniper weapon to clear next mission";
constexpr const char* kBlaster = "Use upgraded Blaster weapon to clear next mission";
constexpr const char* kKnife = "Use upgraded Knif weapon to clear next mission";

// Rows are in mission order, starting with mission 1. Mission 5 is the fifth row: gun 2, the
// sniper advice, scene 3.
constexpr std::array<LevelsControl::Mission, 10> kMissions = {{
    {kAnyGun, "", 2},
    {kAnyGun, "", 2},
    {1, kCloseQuarters, 2},
    {1, kCloseQuarters, 2},
    {2, kSniper, 3},
    {2, kSniper, 3},
    {3, kBlaster, 3},
    {3, kBlaster, 3},
    {3, kBlaster, 4},
    {4, kKnife, 4},
}};

}  // namespace

const LevelsControl::Mission* LevelsControl::mission(int levelno) {
    // Numbers such as 0 and 11 give null, which OnclickButton checks before using the row.
    if (levelno < 1 || size_t(levelno) > kMissions.size()) return nullptr;
    return &kMissions[size_t(levelno - 1)];
}

void LevelsControl::describe(Describe<LevelsControl>& d) {
    d.field("LevelUnlocks", &LevelsControl::LevelUnlocks)
        .field("Mainmenupenal", &LevelsControl::Mainmenupenal)
        .field("Levelpeneal", &LevelsControl::Levelpeneal)
        .field("LoadingPenal", &LevelsControl::LoadingPenal)
        .field("BuyGunPoup", &LevelsControl::BuyGunPoup)
        .field("WeaponPenal", &LevelsControl::WeaponPenal)
        .field("Displaytext", &LevelsControl::Displaytext)
        .op("OnclickButton", &LevelsControl::OnclickButton)
        .op("BuyGunBTN", &LevelsControl::BuyGunBTN)
        .op("backbutton", &LevelsControl::backbutton);
}

void LevelsControl::onStart() {
    Levelplaye = engine().profile().getInt("Playlevels");
    // The clamp keeps the loop inside the list whatever the profile holds: with 10 marks, a stored
    // 12 hides 10 and a stored -1 hides none.
    const int hidden = std::clamp(Levelplaye, 0, int(LevelUnlocks.size()));
    for (int i = 0; i < hidden; ++i)
        show(LevelUnlocks, i, false);
}

void LevelsControl::OnclickButton(int levelno) {
    const Mission* chosen = mission(levelno);
    // Once a mission's load has started the panel only waits for the scene to change.
    if (!chosen || async) return;
    ProfileStore& profile = engine().profile();
    // The match is exact, so gun 3 does not open a mission that needs gun 2.
    if (chosen->gun != kAnyGun && profile.getInt("Gunslteded") != chosen->gun) {
        show(BuyGunPoup, true);
        if (Text* text = Displaytext.get()) text->text = chosen->advice;
        return;
    }
    async = engine().loadSceneAsync(chosen->scene);
    // Missions are 1-based on the buttons and 0-based in storage: mission 3 stores 2.
    profile.setInt("Levelnumber", levelno - 1);
    // The gameplay scene sets up the mission the menus chose: the panel's missions are the first
    // ten of the designed ones.
    MainMenu::CurrentLevel = levelno - 1;
    show(LoadingPenal, true);
}

// Leads from the refusal popup to the shop, closing both the popup and the mission panel.
void LevelsControl::BuyGunBTN() {
    engine().log().info("Click");
    show(WeaponPenal, true);
    show(Levelpeneal, false);
    show(BuyGunPoup, false);
}

void LevelsControl::backbutton() {
    engine().log().info("Click");
    show(Mainmenupenal, true);
    show(Levelpeneal, false);
}
