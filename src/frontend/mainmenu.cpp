#include "frontend/mainmenu.h"

#include <algorithm>

#include "ads/admanager.h"
#include "frontend/panels.h"
#include "platform/audio/audio_system.h"
#include "platform/core/async_load.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/input/input.h"
#include "platform/profile/profile_store.h"
#include "platform/window/application.h"
#include "state/run_state.h"
#include "state/unset_fields.h"

using namespace kestrel;
using frontend::show;
using frontend::showAll;

int MainMenu::CurrentLevel = 0;
MainMenu* MainMenu::instance = nullptr;

namespace {

// What the first start of the menu grants ("Onetime" 0: never started).
constexpr int kFirstRunCoins = 83886080;
constexpr int kFirstRunDone = 10;
// "nextlevelplay" 1: the player left a completed mission with "Next" and picks the next one.
constexpr int kOpenOnGarage = 1;
// Guns every player owns whatever their keys hold: gun 0 has no key, 5 and 10 are given.
constexpr int kGivenGuns[] = {5, 10};
constexpr int kCoinVideoReward = 1000;
// The ad sequences the menu asks for.
constexpr int kMenuAds = 0, kMissionAds = 1, kRewardedVideo = 2;
// Every mission of the grid plays in this one scene; it reads CurrentLevel.
constexpr const char* kGameplayScene = "Industrial_map";
// The developer's privacy-policy page is the same for every build, so not a scene setting.
constexpr const char* kPrivacyPolicyAddress = "https://kestrel-games.example/privacy";

std::string gunKey(int gun) {
    return "Gun" + formatInt(gun);
}

}  // namespace

void MainMenu::describe(Describe<MainMenu>& d) {
    d.field("ExitPanel", &MainMenu::ExitPanel)
        .field("LevelSelectPanel", &MainMenu::LevelSelectPanel)
        .field("GaragePanel", &MainMenu::GaragePanel)
        .field("SettingPanel", &MainMenu::SettingPanel)
        .field("SoundButton", &MainMenu::SoundButton)
        .field("Loading", &MainMenu::Loading)
        .field("TopBar", &MainMenu::TopBar)
        .field("MainPanel", &MainMenu::MainPanel)
        .field("InsuffCoinsPanel", &MainMenu::InsuffCoinsPanel)
        .field("ErrorPanel", &MainMenu::ErrorPanel)
        .field("PurchasedPanel", &MainMenu::PurchasedPanel)
        .field("ProgressBar", &MainMenu::ProgressBar)
        .field("Level", &MainMenu::Level)
        .field("SelectButton", &MainMenu::SelectButton)
        .field("BuyButton", &MainMenu::BuyButton)
        .field("RemainingCoins", &MainMenu::RemainingCoins)
        .field("GunPriceTxt", &MainMenu::GunPriceTxt)
        .field("Car", &MainMenu::Car)
        .field("InfoPanel", &MainMenu::InfoPanel)
        .field("RateLink", &MainMenu::RateLink)
        .field("MoreLink", &MainMenu::MoreLink)
        .field("Game1Link", &MainMenu::Game1Link)
        .field("Game2Link", &MainMenu::Game2Link)
        .field("Game3Link", &MainMenu::Game3Link)
        .field("GunPrices", &MainMenu::GunPrices)
        .field("LevelLock", &MainMenu::LevelLock)
        .field("LevelUnplayable", &MainMenu::LevelUnplayable)
        .field("MissionFaults", &MainMenu::MissionFaults)
        .op("Garage", &MainMenu::Garage)
        .op("Setting", &MainMenu::Setting)
        .op("SelectGun", &MainMenu::SelectGun)
        .op("moreGames", &MainMenu::moreGames)
        .op("Rate", &MainMenu::Rate)
        .op("Game1", &MainMenu::Game1)
        .op("Game2", &MainMenu::Game2)
        .op("Game3", &MainMenu::Game3)
        .op("PrivacyPolicy", &MainMenu::PrivacyPolicy)
        .op("ExitButton", &MainMenu::ExitButton)
        .op("ExitYes", &MainMenu::ExitYes)
        .op("ExitNo", &MainMenu::ExitNo)
        .op("SoundOn", &MainMenu::SoundOn)
        .op("SoundOff", &MainMenu::SoundOff)
        .op("FirstMod", &MainMenu::FirstMod)
        .op("LevelSelect", &MainMenu::LevelSelect)
        .op("LoadALevel", &MainMenu::LoadALevel)
        .op("Back", &MainMenu::Back)
        .op("NextBtn", &MainMenu::NextBtn)
        .op("PrevBtn", &MainMenu::PrevBtn)
        .op("G1", &MainMenu::G1)
        .op("G2", &MainMenu::G2)
        .op("G3", &MainMenu::G3)
        .op("G4", &MainMenu::G4)
        .op("G5", &MainMenu::G5)
        .op("G6", &MainMenu::G6)
        .op("G7", &MainMenu::G7)
        .op("G8", &MainMenu::G8)
        .op("G9", &MainMenu::G9)
        .op("G10", &MainMenu::G10)
        .op("G11", &MainMenu::G11)
        .op("G12", &MainMenu::G12)
        .op("G13", &MainMenu::G13)
        .op("G14", &MainMenu::G14)
        .op("G15", &MainMenu::G15)
        .op("Buy", &MainMenu::Buy)
        .op("FreeCoins", &MainMenu::FreeCoins)
        .op("Skip", &MainMenu::Skip)
        .op("RewardCoins", &MainMenu::RewardCoins)
        .op("Error404", &MainMenu::Error404)
        .op("ErrorOk", &MainMenu::ErrorOk)
        .op("PurchasedOk", &MainMenu::PurchasedOk);
}

void MainMenu::describeRunState(RunState& state) {
    state.value("CurrentLevel", CurrentLevel, 0);
    state.cache(instance);
}

bool MainMenu::payAdReward(const std::string& type) {
    if (type != "CoinReward") return false;
    RewardCoins();
    return true;
}

MainMenu* MainMenu::Instance() {
    Engine* engine = Engine::current();
    instance = engine ? engine->findObjectOfType<MainMenu>() : nullptr;
    return instance;
}

void MainMenu::onCreate() {
    auto all = [](const std::vector<Panel>& list, size_t size) {
        return list.size() == size &&
               std::all_of(list.begin(), list.end(), [](const Panel& p) { return bool(p); });
    };
    const bool allLevels =
        Level.size() == size_t(kMissions) &&
        std::all_of(Level.begin(), Level.end(), [](const Ref<Button>& b) { return bool(b); });
    reportUnsetFields(*this, "MainMenu",
                      {{"ExitPanel", bool(ExitPanel)},
                       {"LevelSelectPanel", bool(LevelSelectPanel)},
                       {"GaragePanel (both)", all(GaragePanel, 2)},
                       {"SettingPanel", bool(SettingPanel)},
                       {"SoundButton (both)", all(SoundButton, 2)},
                       {"Loading", bool(Loading)},
                       {"TopBar", bool(TopBar)},
                       {"MainPanel (both)", all(MainPanel, 2)},
                       {"InsuffCoinsPanel", bool(InsuffCoinsPanel)},
                       {"ErrorPanel", bool(ErrorPanel)},
                       {"PurchasedPanel", bool(PurchasedPanel)},
                       {"ProgressBar", bool(ProgressBar)},
                       {"Level (all 48)", allLevels},
                       {"SelectButton", bool(SelectButton)},
                       {"BuyButton", bool(BuyButton)},
                       {"RemainingCoins", bool(RemainingCoins)},
                       {"GunPriceTxt", bool(GunPriceTxt)},
                       {"Car (all 15)", all(Car, kGuns)},
                       {"InfoPanel (all 15)", all(InfoPanel, kGuns)},
                       {"GunPrices (all 15)", GunPrices.size() == size_t(kGuns)}});
}

void MainMenu::onStart() {
    ProfileStore& profile = engine().profile();
    if (profile.getInt("Onetime") == 0) {
        profile.setInt("coins", kFirstRunCoins);
        profile.setInt("Onetime", kFirstRunDone);
    }
    // The menu's volume is left as it was last set; the gameplay scene applies "Sound" itself.
    const bool muted = profile.getInt("Sound") != 0;
    show(SoundButton, 0, muted);
    show(SoundButton, 1, !muted);
    // The garage opens on the gun the player chose last, so coming back from a mission the gun
    // shown is the one in play, and SELECT keeps it.
    const int chosen = profile.getInt("Gunslteded");
    GunNumber = chosen >= 0 && chosen < kGuns && owns(chosen) ? chosen : 0;
    const bool garage = profile.getInt("nextlevelplay") == kOpenOnGarage;
    show(Loading, false);
    showAll(MainPanel, !garage);
    show(LevelSelectPanel, false);
    show(ExitPanel, false);
    showAll(GaragePanel, garage);
    show(InsuffCoinsPanel, false);
    show(PurchasedPanel, false);
    show(SettingPanel, false);
    for (int gun : kGivenGuns)
        profile.setInt(gunKey(gun), 1);
    for (size_t mission = 0; mission < Level.size(); ++mission)
        if (Button* button = Level[mission].get(); button && !missionFault(int(mission)).empty())
            button->interactable = false;
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowBanner();
        ads->HideAdmobBannerRectangle();
    }
}

void MainMenu::onFrame() {
    Coins = engine().profile().getInt("coins");
    if (Text* balance = RemainingCoins.get()) balance->text = formatInt(Coins);
    if (engine().input().keyDown(Key::Escape)) backKey();
    showGun(GunNumber);
    if (visible(LevelSelectPanel)) showMissionMarks();
    if (async)
        if (Slider* bar = ProgressBar.get()) bar->setValue(async->progress() + 0.1f);
}

// The device back key walks back one screen, like the on-screen back button, but shows no ads,
// leaves the rectangle banner alone and does not close the settings.
void MainMenu::backKey() {
    if (visible(LevelSelectPanel)) {
        show(LevelSelectPanel, false);
        showAll(GaragePanel, true);
    } else if (visible(MainPanel)) {
        showAll(MainPanel, false);
        show(ExitPanel, true);
    } else if (visible(ExitPanel)) {
        showAll(MainPanel, true);
        show(ExitPanel, false);
    } else if (visible(GaragePanel)) {
        showAll(GaragePanel, false);
        showAll(MainPanel, true);
    }
}

// Set again every frame, so whatever changed the gun number or the ownership keys shows at once.
void MainMenu::showGun(int gun) {
    for (size_t i = 0; i < Car.size(); ++i)
        show(Car[i], int(i) == gun);
    for (size_t i = 0; i < InfoPanel.size(); ++i)
        show(InfoPanel[i], int(i) == gun);
    if (Text* price = GunPriceTxt.get())
        if (gun >= 0 && size_t(gun) < GunPrices.size()) price->text = formatInt(GunPrices[gun]);
    const bool owned = owns(gun);
    show(BuyButton, !owned);
    show(SelectButton, owned);
}

// After whatever opened or locked the buttons this frame (FirstMod, the scene's own states).
void MainMenu::showMissionMarks() {
    for (size_t mission = 0; mission < Level.size(); ++mission) {
        const Button* button = Level[mission].get();
        const bool out = !missionFault(int(mission)).empty();
        const bool locked = button && !button->interactable && !out;
        if (mission < LevelLock.size()) show(LevelLock[mission], locked);
        if (mission < LevelUnplayable.size()) show(LevelUnplayable[mission], out);
    }
}

const std::string& MainMenu::missionFault(int mission) const {
    static const std::string plays;
    return mission >= 0 && size_t(mission) < MissionFaults.size() ? MissionFaults[size_t(mission)]
                                                                  : plays;
}

bool MainMenu::owns(int gun) const {
    if (gun == 0 ||
        std::find(std::begin(kGivenGuns), std::end(kGivenGuns), gun) != std::end(kGivenGuns))
        return true;
    return engine().profile().getInt(gunKey(gun)) == 1;
}

void MainMenu::Garage() {
    showAll(MainPanel, false);
    showAll(GaragePanel, true);
}

void MainMenu::Setting() {
    showAll(MainPanel, false);
    show(SettingPanel, true);
}

// Ownership is not tested here: the select button is only shown for owned guns.
void MainMenu::SelectGun() {
    ProfileStore& profile = engine().profile();
    profile.setInt("Gunslteded", GunNumber);
    profile.save();
    engine().log().info(formatInt(profile.getInt("Gunslteded")));
    profile.setInt("SelectedGun", GunNumber);
    showAll(GaragePanel, false);
    showAll(MainPanel, false);
    show(LevelSelectPanel, true);
    if (AdManager* ads = AdManager::Instance()) ads->ShowSequence(kMenuAds);
}

void MainMenu::openLink(const std::string& address) {
    // A refused address has already said why in the log; the player gets the error notice
    // rather than a button that seems to do nothing.
    if (!engine().subsystem<Application>().openAddress(address)) Error404();
}

void MainMenu::moreGames() {
    openLink(MoreLink);
}

void MainMenu::Rate() {
    openLink(RateLink);
}

void MainMenu::Game1() {
    openLink(Game1Link);
}

void MainMenu::Game2() {
    openLink(Game2Link);
}

void MainMenu::Game3() {
    openLink(Game3Link);
}

void MainMenu::PrivacyPolicy() {
    openLink(kPrivacyPolicyAddress);
}

void MainMenu::ExitButton() {
    show(ExitPanel, true);
    showAll(MainPanel, false);
}

void MainMenu::ExitYes() {
    engine().subsystem<Application>().quit();
}

void MainMenu::ExitNo() {
    showAll(MainPanel, true);
    show(ExitPanel, false);
}

void MainMenu::SoundOn() {
    engine().profile().setInt("Sound", 1);
    show(SoundButton, 0, true);
    show(SoundButton, 1, false);
    engine().subsystem<AudioSystem>().setListenerVolume(0);
}

void MainMenu::SoundOff() {
    engine().profile().setInt("Sound", 0);
    show(SoundButton, 0, false);
    show(SoundButton, 1, true);
    engine().subsystem<AudioSystem>().setListenerVolume(1);
}

void MainMenu::FirstMod() {
    ProfileStore& profile = engine().profile();
    profile.setString("GameMode", "FirstPerson");
    // "FPlevels" is read again before each test. Counted wide, so no stored value (however
    // large or negative) can step outside the grid.
    long long open = 0;
    for (; open <= profile.getInt("FPlevels") && open < kMissions; ++open)
        if (Button* button = open < (long long)Level.size() ? Level[size_t(open)].get() : nullptr)
            button->interactable = missionFault(int(open)).empty();
    const long long firstLocked = std::max(0LL, (long long)profile.getInt("FPlevels") + 1);
    for (long long i = firstLocked; i < kMissions && i < (long long)Level.size(); ++i)
        if (Button* button = Level[size_t(i)].get()) button->interactable = false;
    if (AdManager* ads = AdManager::Instance()) ads->HideAdmobBannerRectangle();
}

void MainMenu::LevelSelect(int index) {
    // A mission the table leaves unplayable would open on an empty map: it stays on the grid.
    if (const std::string& fault = missionFault(index - 1); !fault.empty()) {
        engine().log().warning("MainMenu: mission " + formatInt(index) +
                               " can't be played: " + fault);
        return;
    }
    CurrentLevel = index - 1;
    show(Loading, true);
    show(TopBar, false);
    LoadALevel(kGameplayScene);
    if (AdManager* ads = AdManager::Instance()) ads->ShowSequence(kMissionAds);
}

void MainMenu::LoadALevel(std::string levelName) {
    startSequence(loadLevel(std::move(levelName)));
}

Sequence MainMenu::loadLevel(std::string levelName) {
    async = engine().loadSceneAsync(levelName);
    co_await until([this] { return async->isDone() || async->failed(); });
    if (!async->failed()) co_return;
    // The scene could not be loaded (the engine has said why): the menu stays usable rather
    // than holding the player on a loading panel that never ends.
    async.reset();
    show(Loading, false);
    show(TopBar, true);
}

void MainMenu::Back() {
    AdManager* ads = AdManager::Instance();
    if (visible(LevelSelectPanel)) {
        show(LevelSelectPanel, false);
        showAll(GaragePanel, true);
        if (ads) ads->HideAdmobBannerRectangle();
    } else if (visible(MainPanel)) {
        showAll(MainPanel, false);
        show(ExitPanel, true);
    } else if (visible(ExitPanel)) {
        showAll(MainPanel, true);
        show(ExitPanel, false);
        if (ads) ads->ShowSequence(kMenuAds);
    } else if (visible(GaragePanel)) {
        showAll(GaragePanel, false);
        showAll(MainPanel, true);
    } else if (visible(SettingPanel)) {
        showAll(MainPanel, true);
        show(SettingPanel, false);
    }
    if (ads) ads->ShowBanner();
}

void MainMenu::NextBtn() {
    GunNumber = GunNumber < kGuns - 1 ? GunNumber + 1 : 0;
}

void MainMenu::PrevBtn() {
    GunNumber = GunNumber > 0 ? GunNumber - 1 : kGuns - 1;
}

void MainMenu::G1() {
    GunNumber = 0;
}
void MainMenu::G2() {
    GunNumber = 1;
}
void MainMenu::G3() {
    GunNumber = 2;
}
void MainMenu::G4() {
    GunNumber = 3;
}
void MainMenu::G5() {
    GunNumber = 4;
}
void MainMenu::G6() {
    GunNumber = 5;
}
void MainMenu::G7() {
    GunNumber = 6;
}
void MainMenu::G8() {
    GunNumber = 7;
}
void MainMenu::G9() {
    GunNumber = 8;
}
void MainMenu::G10() {
    GunNumber = 9;
}
void MainMenu::G11() {
    GunNumber = 10;
}
void MainMenu::G12() {
    GunNumber = 11;
}
void MainMenu::G13() {
    GunNumber = 12;
}
void MainMenu::G14() {
    GunNumber = 13;
}
void MainMenu::G15() {
    GunNumber = 14;
}

// Buys with the balance taken at the start of this frame. A balance equal to the price buys.
void MainMenu::Buy() {
    const int gun = GunNumber;
    if (gun < 1 || gun >= kGuns) {
        show(InsuffCoinsPanel, true);
        return;
    }
    if (size_t(gun) >= GunPrices.size()) {
        // No price set in the scene: the gun is not for sale rather than free.
        engine().log().warning("MainMenu: no price for gun " + formatInt(gun) + " in GunPrices");
        show(InsuffCoinsPanel, true);
        return;
    }
    const int price = GunPrices[size_t(gun)];
    if (Coins < price) {
        show(InsuffCoinsPanel, true);
        return;
    }
    ProfileStore& profile = engine().profile();
    profile.setInt(gunKey(gun), 1);
    profile.setInt("coins", Coins - price);
    show(PurchasedPanel, true);
}

// Nothing is paid here: the ad manager pays through RewardCoins once the video was watched.
void MainMenu::FreeCoins() {
    engine().profile().setString("RewardType", "CoinReward");
    if (AdManager* ads = AdManager::Instance()) ads->ShowSequence(kRewardedVideo);
}

void MainMenu::Skip() {
    show(InsuffCoinsPanel, false);
}

void MainMenu::RewardCoins() {
    ProfileStore& profile = engine().profile();
    profile.setInt("coins", profile.getInt("coins") + kCoinVideoReward);
    show(InsuffCoinsPanel, false);
}

void MainMenu::Error404() {
    show(ErrorPanel, true);
}

void MainMenu::ErrorOk() {
    show(ErrorPanel, false);
}

void MainMenu::PurchasedOk() {
    show(PurchasedPanel, false);
}

bool MainMenu::visible(const Panel& object) {
    const GameObject* target = object.get();
    return target && target->activeInHierarchy();
}

bool MainMenu::visible(const Pair& pair) {
    return !pair.empty() && visible(pair[0]);
}
