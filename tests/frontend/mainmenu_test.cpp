// The main menu in its shipped scene: what it opens on, the garage's buy and select states, the
// coins, the mission grid's locks, the start of a mission, the back button and the back key, the
// sound switch and the outside links.

#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "frontend/menu_scene.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene.h"
#include "platform/profile/profile_store.h"
#include "platform/window/application.h"

using namespace kestrel;

namespace {

class MainMenuScene : public MenuSceneTest {
protected:
    ProfileStore& profile() { return engine->profile(); }
    // Missions are numbered from 1 here, as in the names of the grid's objects, while
    // MainMenu::CurrentLevel counts from 0.
    bool levelOpen(int mission) {
        return at("MenuCanvas/Safe/LevelSelectPanel/Grid/Mission " + std::to_string(mission))
            .getComponent<Button>()
            ->interactable;
    }
};

}  // namespace

TEST_F(MainMenuScene, AFreshProfileGetsItsCoinsOnceAndGunsFiveAndTenEveryStart) {
    ASSERT_NO_FATAL_FAILURE(openMenu());
    EXPECT_EQ(profile().getInt("coins"), 83886080);
    // This key marks the grant as given. Tests that need a balance of their own set it to 10
    // before the menu opens, which keeps the start from adding coins.
    EXPECT_EQ(profile().getInt("Onetime"), 10);
    EXPECT_EQ(text("MenuCanvas/Safe/TopBar/CoinBox/RemainingCoins"), "83886080");
    EXPECT_EQ(screens(), "Main");

    // A later start grants no coins, and gives guns 5 and 10 back whatever their keys held.
    profile().setInt("coins", 7);
    // Neither 0 nor 2 counts as owned for an ordinary gun, so the 1 found in both keys below can
    // only come from the start.
    profile().setInt("Gun5", 0);
    profile().setInt("Gun10", 2);
    ASSERT_NO_FATAL_FAILURE(openMenu());
    EXPECT_EQ(profile().getInt("coins"), 7);
    EXPECT_EQ(profile().getInt("Gun5"), 1);
    EXPECT_EQ(profile().getInt("Gun10"), 1);
    EXPECT_EQ(text("MenuCanvas/Safe/TopBar/CoinBox/RemainingCoins"), "7");
}

TEST_F(MainMenuScene, OpensOnTheGarageOnlyAfterNext) {
    struct Case {
        int nextLevelPlay;
        const char* screens;
    };
    // Only exactly 1 leads to the garage; 2 and -1 are here to catch a check for "not zero" or
    // "above zero".
    for (Case c : {Case{1, "Garage"}, {0, "Main"}, {2, "Main"}, {-1, "Main"}}) {
        profile().setInt("nextlevelplay", c.nextLevelPlay);
        ASSERT_NO_FATAL_FAILURE(openMenu());
        EXPECT_EQ(screens(), c.screens) << c.nextLevelPlay;
        EXPECT_EQ(at(kStand).activeSelf(), c.nextLevelPlay == 1) << "the stand is the garage's";
        EXPECT_EQ(menu->gunNumber(), 0);
        // Clearing the key is the splash's work, so the menu can be opened again with the same
        // value and come up the same way.
        EXPECT_EQ(profile().getInt("nextlevelplay"), c.nextLevelPlay) << "the menu leaves it";
    }
}

TEST_F(MainMenuScene, TheGarageShowsBuyOrSelectByOwnershipWithTheGunItsInformationAndPrice) {
    struct Case {
        int gun;
        int key;  // what "Gun<gun>" holds once the menu has started; -1: leave it
        bool select;
    };
    // Owned means a key of exactly 1: gun 3 is for sale at both 0 and 2. Guns 0, 5 and 10 can be
    // selected whatever their keys hold, and gun 7, whose key is left alone, is for sale.
    const Case cases[] = {
        {0, -1, true}, {5, 0, true},  {10, 2, true}, {3, 1, true},
        {3, 2, false}, {3, 0, false}, {14, 1, true}, {7, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gun " + std::to_string(c.gun) + " key " + std::to_string(c.key));
        ASSERT_NO_FATAL_FAILURE(openMenu());
        // Written after the menu has started, since the start itself puts guns 5 and 10 back to 1;
        // set earlier, the 0 and the 2 of those cases would be gone before the garage looked at
        // them.
        if (c.key >= 0) profile().setInt("Gun" + std::to_string(c.gun), c.key);
        click("MenuCanvas/Safe/Main/PlayButton");
        // The buttons count from 1 and the guns from 0, so gun 14 is behind G15.
        click("MenuCanvas/Safe/Garage/G" + std::to_string(c.gun + 1));
        frames(1);
        EXPECT_EQ(shown("MenuCanvas/Safe/Garage/SelectButton"), c.select);
        EXPECT_EQ(shown("MenuCanvas/Safe/Garage/BuyButton"), !c.select);
        // Goes through all the guns, not just the chosen one, so a model or an information panel
        // left on from an earlier choice is caught too.
        for (int gun = 0; gun < MainMenu::kGuns; ++gun) {
            EXPECT_EQ(shown("Stand/Guns/Car " + std::to_string(gun)), gun == c.gun) << gun;
            EXPECT_EQ(shown("MenuCanvas/Safe/Garage/Info " + std::to_string(gun)), gun == c.gun);
        }
        EXPECT_EQ(text("MenuCanvas/Safe/Garage/PriceBox/GunPrice"),
                  std::to_string(menu->GunPrices[size_t(c.gun)]));
    }
}

// Back from a mission the garage shows the gun in play, so SELECT keeps it; a chosen gun that is
// no longer owned, or a number that is no gun, opens on gun 0.
TEST_F(MainMenuScene, TheGarageOpensOnTheChosenGunWhileItIsOwned) {
    struct Case {
        int chosen;
        int owned;  // what "Gun<chosen>" holds, where there is such a key
        int shown;
    };
    // Gun 7 with a key of 2 is not owned and falls back to 0, while gun 10 stands despite its 0
    // because the start gives it back. For 15 and -1 the key holds 1, so it is the number being
    // out of range that turns them down.
    for (Case c :
         {Case{7, 1, 7}, {7, 2, 0}, {10, 0, 10}, {0, 0, 0}, {14, 1, 14}, {15, 1, 0}, {-1, 1, 0}}) {
        SCOPED_TRACE(c.chosen);
        profile().setInt("nextlevelplay", 1);
        profile().setInt("Gunslteded", c.chosen);
        profile().setInt("Gun" + std::to_string(c.chosen), c.owned);
        ASSERT_NO_FATAL_FAILURE(openMenu());
        EXPECT_EQ(menu->gunNumber(), c.shown);
        EXPECT_TRUE(shown(std::string(kStand) + "/Guns/Car " + std::to_string(c.shown)));
        // Selecting stores the gun on show, so a choice that could not be kept is replaced in the
        // profile: a chosen 7 that is no longer owned ends as 0.
        click(std::string(kGarage) + "/SelectButton");
        EXPECT_EQ(profile().getInt("Gunslteded"), c.shown);
    }
}

TEST_F(MainMenuScene, TheCarouselIsARingOfFifteen) {
    ASSERT_NO_FATAL_FAILURE(openMenu());
    click("MenuCanvas/Safe/Main/PlayButton");
    // One step back from gun 0 has to wrap to 14 and not reach -1, which is no index into the
    // guns.
    click("MenuCanvas/Safe/Garage/PrevButton");
    EXPECT_EQ(menu->gunNumber(), 14);
    click("MenuCanvas/Safe/Garage/NextButton");
    EXPECT_EQ(menu->gunNumber(), 0);
    click("MenuCanvas/Safe/Garage/NextButton");
    EXPECT_EQ(menu->gunNumber(), 1);
    // A direct jump to the last gun followed by a step shows that the numbered buttons and the
    // arrows move the same number, and that the ring closes forwards as well.
    click("MenuCanvas/Safe/Garage/G15");
    click("MenuCanvas/Safe/Garage/NextButton");
    EXPECT_EQ(menu->gunNumber(), 0);
}

TEST_F(MainMenuScene, ABalanceEqualToThePriceBuysAndOneCoinLessOffersFreeCoins) {
    struct Case {
        int coinsAbovePrice;
        bool bought;
    };
    for (Case c : {Case{0, true}, {-1, false}, {500, true}}) {
        SCOPED_TRACE(c.coinsAbovePrice);
        profile().setInt("Onetime", 10);
        // The profile outlives the reopened menu, so a gun bought in one case would still be owned
        // in the next unless its key is put back.
        profile().setInt("Gun4", 0);
        ASSERT_NO_FATAL_FAILURE(openMenu());
        const int price = menu->GunPrices[4];
        ASSERT_GT(price, 0);
        // Set only once the menu is open, because the price comes from the menu. The three cases
        // give a balance of exactly the price, one coin less, and 500 more.
        profile().setInt("coins", price + c.coinsAbovePrice);
        click("MenuCanvas/Safe/Main/PlayButton");
        click("MenuCanvas/Safe/Garage/G5");
        frames(1);  // the balance is taken at the start of a frame
        click("MenuCanvas/Safe/Garage/BuyButton");
        EXPECT_EQ(profile().getInt("Gun4"), c.bought ? 1 : 0);
        // A purchase takes off exactly the price, leaving 0 or 500; a refused one takes nothing,
        // so the balance stays one short of the price.
        EXPECT_EQ(profile().getInt("coins"), c.bought ? c.coinsAbovePrice : price - 1);
        EXPECT_EQ(screens(), c.bought ? "Garage PurchasedPanel" : "Garage InsuffCoinsPanel");
        // The swap between the buy and select buttons is looked for a frame after the purchase,
        // not straight after the click.
        frames(1);
        EXPECT_EQ(shown("MenuCanvas/Safe/Garage/SelectButton"), c.bought);
        click(c.bought ? "MenuCanvas/Safe/PurchasedPanel/Box/OkButton"
                       : "MenuCanvas/Safe/InsuffCoinsPanel/Box/SkipButton");
        EXPECT_EQ(screens(), "Garage");
    }
}

TEST_F(MainMenuScene, FreeCoinsAsksForTheVideoAndEachWatchedOnePaysAThousand) {
    // Added before the menu opens, so that the requests made by its start are recorded as well.
    MenuAds& ads = addAds();
    // With the grant marked as given and no coins in the profile the balance is 0, so gun 1 is out
    // of reach and the offer comes up.
    profile().setInt("Onetime", 10);
    ASSERT_NO_FATAL_FAILURE(openMenu());
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowBanner", "HideAdmobBannerRectangle"}));
    ads.calls.clear();
    click("MenuCanvas/Safe/Main/PlayButton");
    click("MenuCanvas/Safe/Garage/G2");
    frames(1);
    click("MenuCanvas/Safe/Garage/BuyButton");
    ASSERT_EQ(screens(), "Garage InsuffCoinsPanel");
    click("MenuCanvas/Safe/InsuffCoinsPanel/Box/FreeCoinsButton");
    // The kind of reward is stored when the video is asked for, ahead of any payment.
    EXPECT_EQ(profile().getString("RewardType"), "CoinReward");
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowSequence 2"}));
    EXPECT_EQ(profile().getInt("coins"), 0) << "nothing is paid before the video is watched";
    EXPECT_EQ(screens(), "Garage InsuffCoinsPanel");

    // The test plays the part of the ad manager after a watched video. The first payment also
    // closes the panel; the second comes with no panel open and still pays, taking the balance
    // from 1000 to 2000.
    MainMenu::Instance()->RewardCoins();
    EXPECT_EQ(profile().getInt("coins"), 1000);
    EXPECT_EQ(screens(), "Garage");
    MainMenu::Instance()->RewardCoins();
    EXPECT_EQ(profile().getInt("coins"), 2000);
}

TEST_F(MainMenuScene, SelectingAGunOpensTheMissionsUpToFPlevels) {
    struct Case {
        int fpLevels;
        int open;  // missions 1..open are open, the rest locked
    };
    // One more mission is open than the key says, held between 0 and 48: 5 opens 6, and 47 and 48
    // both open 48. INT_MAX is there because adding one to it would overflow, and -3 leaves even
    // the first mission locked.
    for (Case c : {Case{0, 1}, {5, 6}, {46, 47}, {47, 48}, {48, 48}, {INT_MAX, 48}, {-3, 0}}) {
        SCOPED_TRACE(c.fpLevels);
        MenuAds& ads = addAds();
        profile().setInt("FPlevels", c.fpLevels);
        ASSERT_NO_FATAL_FAILURE(openMenu());
        ads.calls.clear();
        click("MenuCanvas/Safe/Main/PlayButton");
        // G11 is gun 10, which each start hands out, so SELECT is on offer without preparing a
        // key.
        click("MenuCanvas/Safe/Garage/G11");
        frames(1);
        click("MenuCanvas/Safe/Garage/SelectButton");
        EXPECT_EQ(screens(), "LevelSelectPanel");
        // The same gun goes into two keys, and both have to be written along with the game mode.
        EXPECT_EQ(profile().getInt("Gunslteded"), 10);
        EXPECT_EQ(profile().getInt("SelectedGun"), 10);
        EXPECT_EQ(profile().getString("GameMode"), "FirstPerson");
        EXPECT_EQ(ads.calls,
                  (std::vector<std::string>{"ShowSequence 0", "HideAdmobBannerRectangle"}));
        frames(1);
        for (int mission = 1; mission <= MainMenu::kMissions; ++mission) {
            EXPECT_EQ(levelOpen(mission), mission <= c.open) << mission;
            // A locked one shows its padlock; every shipped mission plays.
            const std::string button =
                std::string(kGrid) + "/Grid/Mission " + std::to_string(mission);
            EXPECT_EQ(shown(button + "/Lock"), mission > c.open) << mission;
            EXPECT_FALSE(shown(button + "/Unplayable")) << mission;
        }
        // Each case adds its own recorder, so this one is removed before the next menu opens.
        engine->destroy(ads.gameObject());
        frames(1);
    }
}

TEST_F(MainMenuScene, AMissionButtonLoadsIndustrialMapWithItsMissionChosen) {
    // A value of 5 opens missions 1 to 6, so the button clicked below is the last one that is
    // open.
    profile().setInt("FPlevels", 5);
    ASSERT_NO_FATAL_FAILURE(openMenu());
    click("MenuCanvas/Safe/Main/PlayButton");
    click("MenuCanvas/Safe/Garage/SelectButton");
    click("MenuCanvas/Safe/LevelSelectPanel/Grid/Mission 6");
    // Mission 6 is stored as 5, since the level counts from 0.
    EXPECT_EQ(MainMenu::CurrentLevel, 5);
    EXPECT_TRUE(shown(kLoading));
    EXPECT_FALSE(shown(kTopBar));
    // The scene is read on a background thread while frames go on: give it real time.
    float lastBar = 0;
    // The limit is on real time, not game time: headless frames can run far faster than the
    // background read, so a limit in game seconds could pass before the file is in.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (engine->activeScene()->name() == "MainMenu" &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frames(1);
        // The scene can change within the frame just run, and the progress bar goes with the menu,
        // so it must not be looked up after that.
        if (engine->activeScene()->name() != "MainMenu") break;
        const float bar = at("MenuCanvas/Safe/Loading/ProgressBar").getComponent<Slider>()->value;
        EXPECT_GE(bar, 0.1f);
        EXPECT_GE(bar, lastBar) << "the bar never goes back";
        lastBar = bar;
    }
    EXPECT_EQ(engine->activeScene()->name(), "Industrial_map");
    // The level is held by the class and not by a menu object, so it outlasts the menu scene and
    // can still be read in the new one.
    EXPECT_EQ(MainMenu::CurrentLevel, 5);
    EXPECT_EQ(MainMenu::Instance(), nullptr) << "no menu outside the menu scene";
}

TEST_F(MainMenuScene, TheBackButtonAndTheBackKeyWalkBackOneScreen) {
    struct Case {
        const char* open;  // the button that opens the screen, from the main screen
        bool key;          // the device back key (Escape) rather than the on-screen button
        const char* after;
        std::vector<std::string> ads;  // what the step asked of the ad manager
    };
    // The key and the button agree on the way back except in the settings, where the key leaves
    // the panel open. The key never asks for an ad, while each button step asks for at least the
    // banner.
    const Case cases[] = {
        {"", true, "ExitPanel", {}},
        {"", false, "ExitPanel", {"ShowBanner"}},
        {"ExitButton", true, "Main", {}},
        {"ExitButton", false, "Main", {"ShowSequence 0", "ShowBanner"}},
        {"PlayButton", true, "Main", {}},
        {"PlayButton", false, "Main", {"ShowBanner"}},
        {"SettingsButton", true, "SettingPanel", {}},
        {"SettingsButton", false, "Main", {"ShowBanner"}},
        {"Grid", true, "Garage", {}},
        {"Grid", false, "Garage", {"HideAdmobBannerRectangle", "ShowBanner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.open) + (c.key ? " key" : " button"));
        MenuAds& ads = addAds();
        ASSERT_NO_FATAL_FAILURE(openMenu());
        const std::string open = c.open;
        // "Grid" names no button: the mission grid is reached through the garage, with gun 0
        // selected.
        if (open == "Grid") {
            click("MenuCanvas/Safe/Main/PlayButton");
            click("MenuCanvas/Safe/Garage/SelectButton");
        } else if (!open.empty()) {
            click("MenuCanvas/Safe/Main/" + open);
        }
        // Drops what the start and the clicks on the way here asked for, so only the step back is
        // compared.
        ads.calls.clear();
        if (c.key) {
            // The key press is scripted for the coming frame, so nothing happens until that frame
            // is run; the other branch acts at once.
            script->key(next(), Key::Escape);
            frames(1);
        } else {
            menu->Back();
        }
        EXPECT_EQ(screens(), c.after);
        EXPECT_EQ(ads.calls, c.ads);
        engine->destroy(ads.gameObject());
        frames(1);
    }
}

TEST_F(MainMenuScene, TheSoundSwitchMutesAndShowsTheOtherSwitch) {
    const std::string off = "MenuCanvas/Safe/SettingPanel/Box/SoundOffSwitch";
    const std::string on = "MenuCanvas/Safe/SettingPanel/Box/SoundOnSwitch";
    AudioSystem& audio = engine->subsystem<AudioSystem>();
    profile().setInt("Sound", 1);
    // Half volume is neither of the two values the switches set, so a start that applied the
    // stored setting would show up here.
    audio.setListenerVolume(0.5f);
    ASSERT_NO_FATAL_FAILURE(openMenu());
    EXPECT_TRUE(shown(off));
    EXPECT_FALSE(shown(on));
    EXPECT_EQ(audio.listenerVolume(), 0.5f) << "the start leaves the volume alone";

    click("MenuCanvas/Safe/Main/SettingsButton");
    click(off);
    EXPECT_EQ(profile().getInt("Sound"), 0);
    EXPECT_EQ(audio.listenerVolume(), 1.0f);
    EXPECT_FALSE(shown(off));
    EXPECT_TRUE(shown(on));
    click(on);
    EXPECT_EQ(profile().getInt("Sound"), 1);
    EXPECT_EQ(audio.listenerVolume(), 0.0f);
    EXPECT_TRUE(shown(off));
}

TEST_F(MainMenuScene, LinksOpenOnlyWebAndStoreAddressesAndARefusedOneShowsTheErrorNotice) {
    struct Case {
        const char* address;
        bool opened;
    };
    Application& application = engine->subsystem<Application>();
    // The web and store schemes pass, others do not, and neither does an address without a scheme.
    // A good scheme is not enough: the https address with a semicolon and spaces is refused as
    // well.
    for (Case c : {Case{"market://details?id=com.kestrelgames.kestrel", true},
                   {"https://kestrel-games.example/a?b=c", true},
                   {"http://kestrel-games.example", true},
                   {"file:///etc/passwd", false},
                   {"javascript:alert(1)", false},
                   {"https://example.com/a;rm -rf ~", false},
                   {"--help", false},
                   {"", false}}) {
        SCOPED_TRACE(c.address);
        ASSERT_NO_FATAL_FAILURE(openMenu());
        // Replaces the link after opening, because each opening brings the shipped one back; that
        // is also why the menu is opened once more before the shipped links are tried.
        menu->RateLink = c.address;
        // Opened addresses and log lines pile up over the cases, so each case compares against its
        // own starting counts.
        const size_t openedBefore = application.openedAddresses().size();
        const size_t linesBefore = log().lines().size();
        click("MenuCanvas/Safe/Main/RateButton");
        EXPECT_EQ(application.openedAddresses().size(), openedBefore + (c.opened ? 1 : 0));
        if (c.opened) {
            EXPECT_EQ(application.openedAddresses().back(), c.address);
        }
        EXPECT_EQ(shown(kError), !c.opened);
        if (!c.opened) {
            ASSERT_EQ(log().lines().size(), linesBefore + 1) << "one line";
            EXPECT_NE(log().lines().back().text.find("not opening"), std::string::npos);
            click("MenuCanvas/Safe/ErrorPanel/Box/OkButton");
            EXPECT_FALSE(shown(kError));
        }
    }
    // The shipped links and the privacy page all pass the rule.
    ASSERT_NO_FATAL_FAILURE(openMenu());
    for (const char* button :
         {"RateButton", "MoreButton", "PrivacyButton", "Game1Button", "Game2Button", "Game3Button"})
        click(std::string("MenuCanvas/Safe/Main/") + (std::string(button).starts_with("Game")
                                                          ? "Promoted/" + std::string(button)
                                                          : std::string(button)));
    EXPECT_FALSE(shown(kError));
    // Three addresses of the table were let through, and the six buttons add one each, which makes
    // nine. A row added above that opens changes the 3.
    EXPECT_EQ(application.openedAddresses().size(), 3u + 6u);
}

TEST_F(MainMenuScene, ExitYesEndsTheApplication) {
    ASSERT_NO_FATAL_FAILURE(openMenu());
    click("MenuCanvas/Safe/Main/ExitButton");
    EXPECT_EQ(screens(), "ExitPanel");
    click("MenuCanvas/Safe/ExitPanel/Box/NoButton");
    EXPECT_EQ(screens(), "Main");
    // Leaving by NO must not have asked for the end. YES only raises this request, which is why
    // the test can go on to read it.
    EXPECT_FALSE(engine->quitRequested());
    click("MenuCanvas/Safe/Main/ExitButton");
    click("MenuCanvas/Safe/ExitPanel/Box/YesButton");
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(MainMenuScene, ASceneThatCannotBeLoadedLeavesTheMenuUsable) {
    ASSERT_NO_FATAL_FAILURE(openMenu());
    // Sets the screen up as a click on a mission leaves it, loading page up and top bar hidden, so
    // the checks below show that the failed load undoes both.
    at(kLoading).setActive(true);
    at(kTopBar).setActive(false);
    menu->LoadALevel("No Such Scene");
    frames(2);
    EXPECT_EQ(engine->activeScene()->name(), "MainMenu");
    EXPECT_FALSE(shown(kLoading));
    EXPECT_TRUE(shown(kTopBar));
    // No load is left pending after the failure.
    EXPECT_EQ(menu->async, nullptr);
    ASSERT_FALSE(log().lines().empty());
    EXPECT_NE(log().lines().back().text.find("No Such Scene"), std::string::npos);
}
