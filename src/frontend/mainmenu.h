#pragma once
// The main-menu controller of the "MainMenu" scene: the main screen, the settings panel with the
// sound switch, the exit confirmation, the garage (a carousel of the 15 guns with their prices,
// bought with the integer coin balance "coins" and chosen for play), the grid of 48 missions
// opened one after another by "FPlevels", free coins for a rewarded video, links to outside
// pages, and the start of the gameplay scene "Industrial_map" behind a loading panel.
//
// The gameplay side reads what the menu leaves behind: the chosen mission in the static
// CurrentLevel and the chosen gun in the profile key "Gunslteded". The ad manager has RewardCoins
// called, through the menu's AdRewardPayee, when a video for coins was watched to the end. Every
// other operation is bound to a control of the scene.
//
// A "pair" is two objects that always change together, the two halves of one screen (here the
// canvas half and the 3D half: the garage's panel and its stand with the guns).

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_reward_payee.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class RunState;

namespace kestrel {
class AsyncLoad;
}

class MainMenu : public kestrel::Behaviour, public AdRewardPayee {
public:
    using Panel = kestrel::Ref<kestrel::GameObject>;
    using Pair = std::vector<Panel>;

    // Guns 0 to 14; missions 0 to 47.
    static constexpr int kGuns = 15;
    static constexpr int kMissions = 48;

    Panel ExitPanel;         // exit confirmation
    Panel LevelSelectPanel;  // the mission grid
    Pair GaragePanel;
    Panel SettingPanel;
    // 0: the switch shown while sound is muted (it turns sound on); 1: shown while sound plays.
    Pair SoundButton;
    Panel Loading;  // shown while the gameplay scene loads
    Panel TopBar;   // hidden when loading starts
    Pair MainPanel;
    Panel InsuffCoinsPanel;  // not enough coins, with the free-coins offer
    Panel ErrorPanel;
    Panel PurchasedPanel;
    kestrel::Ref<kestrel::Slider> ProgressBar;         // 0..1, on the loading panel
    std::vector<kestrel::Ref<kestrel::Button>> Level;  // button i starts mission i + 1
    Panel SelectButton;
    Panel BuyButton;
    kestrel::Ref<kestrel::Text> RemainingCoins;
    kestrel::Ref<kestrel::Text> GunPriceTxt;
    std::vector<Panel> Car;                     // one display object per gun number
    std::vector<Panel> InfoPanel;               // one information panel per gun number
    std::shared_ptr<kestrel::AsyncLoad> async;  // the gameplay scene's load, once a mission starts
    std::string RateLink;                       // the game's store page
    std::string MoreLink;                       // the developer's page in the store
    std::string Game1Link, Game2Link, Game3Link;
    std::vector<int> GunPrices;  // coins, by gun number
    // The marks over each mission button that does not answer: a padlock while the player has
    // not reached it, a no-entry sign when the mission can't be played.
    std::vector<Panel> LevelLock;
    std::vector<Panel> LevelUnplayable;
    // Why each mission the gameplay scene's mission table leaves unplayable can't be played, by
    // mission (0-based); "" and missions past the end play. Such a mission never answers and
    // never starts.
    std::vector<std::string> MissionFaults;

    // 0-based index of the mission chosen in the 48-mission grid; kept for the whole run, so a
    // restart replays the same mission.
    static int CurrentLevel;

    // Searches the loaded scenes for the active MainMenu on every read; none outside the menu.
    static MainMenu* Instance();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void Garage();
    void Setting();
    // Chooses the displayed gun for play and opens the mission panel.
    void SelectGun();
    void moreGames();
    void Rate();
    void Game1();
    void Game2();
    void Game3();
    void PrivacyPolicy();
    void ExitButton();
    void ExitYes();
    void ExitNo();
    // "Sound" is a mute flag: SoundOn stores 1 and silences, SoundOff stores 0 and plays.
    void SoundOn();
    void SoundOff();
    // First-person mode, and the mission buttons open up to "FPlevels".
    void FirstMod();
    // Starts mission `index`, counted from 1 as the grid's buttons are.
    void LevelSelect(int index);
    // Loads the scene named `levelName` in the background; the scene replaces the menu the
    // moment it is ready.
    void LoadALevel(std::string levelName);
    // The on-screen back button.
    void Back();
    void NextBtn();
    void PrevBtn();
    // G1 shows gun 0, ... G15 gun 14.
    void G1();
    void G2();
    void G3();
    void G4();
    void G5();
    void G6();
    void G7();
    void G8();
    void G9();
    void G10();
    void G11();
    void G12();
    void G13();
    void G14();
    void G15();
    // Buys the displayed gun with coins, or shows the not-enough-coins panel.
    void Buy();
    // Asks for the rewarded video that pays 1000 coins (paid by RewardCoins, once watched).
    void FreeCoins();
    void Skip();
    // A video for coins was watched to the end: 1000 coins, and the not-enough-coins panel closed.
    void RewardCoins();
    // "CoinReward": RewardCoins.
    bool payAdReward(const std::string& type) override;
    void Error404();
    void ErrorOk();
    void PurchasedOk();

    // The gun shown in the garage, 0..14.
    int gunNumber() const { return GunNumber; }
    // Why mission `mission` (0-based) can't be played; empty when it can.
    const std::string& missionFault(int mission) const;

    static void describe(kestrel::Describe<MainMenu>& d);
    // The statics above, for the reset at application start and the dump (state/run_state.h).
    static void describeRunState(RunState& state);

private:
    kestrel::Sequence loadLevel(std::string levelName);
    void backKey();
    bool owns(int gun) const;
    void openLink(const std::string& address);
    void showGun(int gun);
    void showMissionMarks();
    // Shown together with its parents; a pair by its element 0.
    static bool visible(const Panel& object);
    static bool visible(const Pair& pair);

    int Coins = 0;      // "coins", taken at the start of every frame
    int GunNumber = 0;  // the gun shown in the garage

    static MainMenu* instance;
};
