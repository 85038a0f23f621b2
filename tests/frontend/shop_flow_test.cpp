// The shop's flow in its shipped scene "ShopMenu": the main panel's commands, the gun shop's
// balances and the three states of its guns, the ten-mission panel's gun requirements and lock
// marks, and the four-button chooser.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/gunspurchase.h"
#include "frontend/leveklselection.h"
#include "frontend/levelscontrol.h"
#include "frontend/mainmenu.h"
#include "frontend/menucontroler.h"
#include "mission/mission_scene.h"
#include "platform/audio/audio_source.h"
#include "platform/core/format.h"
#include "platform/profile/profile_store.h"
#include "platform/ui/button.h"
#include "platform/window/application.h"

using namespace kestrel;

namespace {

// Drives the scene "ShopMenu" by clicking its buttons or calling its components directly, then
// checks which objects show, what the profile holds and which scene is active. The fixture's
// open() loads the scene and looks up the components the tests call, and openShop() goes on to the
// shop through the main panel. The profile outlives a scene load, so a test that loops over cases
// clears or overwrites the keys it depends on before each open(). MainMenu::CurrentLevel is static
// and also outlives a load, so tests that check it set a known value first.
constexpr const char* kMain = "Canvas/Screen/MainPanel";
constexpr const char* kShop = "Canvas/Screen/ShopPanel";
constexpr const char* kMissions = "Canvas/Screen/MissionPanel";
constexpr const char* kQuick = "Canvas/Screen/QuickPanel";
constexpr const char* kExit = "Canvas/Screen/ExitPanel";
constexpr const char* kPlayNext = "Canvas/Screen/ShopPanel/PlayNext";
constexpr const char* kNoCoins = "Canvas/Screen/ShopPanel/NotEnoughCoins";
constexpr const char* kAdvice = "Canvas/Screen/MissionPanel/GunAdvice";
constexpr const char* kLoading = "Canvas/Screen/MissionPanel/LoadingPanel";
// The shop's ownership keys, by gun, as the scene sets them.
const std::vector<std::string> kGunKeys = {"ShopGunStandard", "ShopGunZurivuvCQ",
                                           "ShopGunSniper",   "ShopGunBlaster",
                                           "ShopGunKnif",     "ShopGunMarksman"};

// Holds the path helpers and the two components that tests call directly. A test may call open()
// several times; each call loads the scene afresh and looks both pointers up again, so copies kept
// from an earlier call must not be used.
class ShopFlow : public MissionSceneTest {
protected:
    // Opens the shop's scene and runs its first frame; call with ASSERT_NO_FATAL_FAILURE.
    void open() {
        Status status = engine->openScene("ShopMenu");
        // A failed ASSERT returns from this helper only, not from the test. The caller's
        // ASSERT_NO_FATAL_FAILURE is what stops the test before it uses a null shop or missions.
        ASSERT_TRUE(status.ok()) << status.message();
        frames(1);
        shop = engine->findObjectOfType<GunsPurchase>();
        missions = engine->findObjectOfType<LevelsControl>();
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(missions, nullptr);
    }
    // Opens the scene and goes on to the shop, as the main panel's Play does.
    void openShop() {
        ASSERT_NO_FATAL_FAILURE(open());
        click(std::string(kMain) + "/Play");
        ASSERT_TRUE(shown(kShop));
    }
    // Guns count from 0, in the order of kGunKeys, and part may itself be a path: gun(2,
    // "Buy/Label") gives "Canvas/Screen/ShopPanel/Gun2/Buy/Label".
    std::string gun(int k, const char* part) const {
        return std::string(kShop) + "/Gun" + std::to_string(k) + "/" + part;
    }
    // Which of Buy, Select and Selected gun k shows.
    std::string state(int k) const {
        // Collects every part that shows, joined by "+", so a gun showing two at once gives
        // "Buy+Select" and matches no single expected name; a gun showing none gives an empty
        // string. The local name hides the method shown(), hence the this-> in the loop.
        std::string shown;
        for (const char* part : {"Buy", "Select", "Selected"})
            if (this->shown(gun(k, part))) shown += (shown.empty() ? "" : "+") + std::string(part);
        return shown;
    }
    // The path must name an object that has a Button, because the component is used without a null
    // check.
    void click(const std::string& path) { at(path).getComponent<Button>()->click(); }
    ProfileStore& profile() { return engine->profile(); }

    // Both are null until open() has run, and the scene owns what they point to.
    GunsPurchase* shop = nullptr;
    LevelsControl* missions = nullptr;
};

}  // namespace

// The balance is read on both sides of the click, which ties the grant of 350 to showing the shop
// and not to loading the scene. The grant alone must not unlock or choose a gun.
TEST_F(ShopFlow, TheFirstVisitGrantsTheCoinsForAFirstGunAndShowsEveryGunForSale) {
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(profile().getFloat("CoinCollected"), 0.f) << "until the shop is shown";
    click(std::string(kMain) + "/Shop");
    frames(1);
    EXPECT_EQ(profile().getFloat("CoinCollected"), 350.f);
    EXPECT_EQ(text(std::string(kShop) + "/Coins"), "350");
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(state(k), "Buy") << k;
    EXPECT_FALSE(shown(kPlayNext));
}

// Each row starts from an empty profile with its own balance and label. A price above the balance
// is refused with the popup, while a label that isn't a number is refused without it; both leave
// the balance and the ownership key alone.
TEST_F(ShopFlow, ABuyPaysThePriceOnItsLabelWhenTheBalanceCoversIt) {
    struct Case {
        float balance;
        int gun;
        const char* price;  // the label, as the scene or the test sets it
        bool bought;
        float left;
        // Where it is written, this is the gun's index plus one: buying gun 3 stores 4.
        int gunBuyItem;  // -1: not written
        bool popup;      // the not-enough-coins popup
    };
    const Case cases[] = {
        {50, 0, "50", true, 0, 1, false},  // a balance equal to the price buys
        {49.5f, 0, "50", false, 49.5f, -1, true},
        {350, 3, "300", true, 50, 4, false},
        {350, 1, "500", false, 350, -1, true},
        {1812.5f, 3, "1800", true, 12.5f, 4, false},
        {6000, 5, "5000", true, 1000, -1, false},  // the last gun is recorded by its key only
        {350, 2, "0.5", true, 349.5f, 3, false},
        {350, 2, "free", false, 350, -1, false},  // not a number: nothing happens
        {350, 2, "", false, 350, -1, false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "gun " << c.gun << " at \"" << c.price << "\" with " << c.balance);
        // Without this, a gun bought in an earlier row would still be owned, and GunBuyItem would
        // still exist when hasKey looks for it.
        profile().deleteAll();
        // With this key at 2 the shop leaves the balance as set; on an empty profile it would
        // grant 350 over the row's own figure.
        profile().setInt("Coinfirt", 2);
        profile().setFloat("CoinCollected", c.balance);
        ASSERT_NO_FATAL_FAILURE(openShop());
        // The label is changed after the scene has opened, so the buy has to take its price from
        // the text as it stands at that moment.
        at(gun(c.gun, "Buy/Label")).getComponent<Text>()->text = c.price;
        at(kPlayNext).setActive(true);  // as after a choice: a buy always hides it
        shop->BuyUnlockCharacter(c.gun);
        EXPECT_FALSE(shown(kPlayNext));
        EXPECT_EQ(profile().getFloat("CoinCollected"), c.left);
        EXPECT_EQ(profile().getInt(kGunKeys[size_t(c.gun)]), c.bought ? 1 : 0);
        // hasKey tells a key that was never written from one that holds 0, which getInt alone
        // could not.
        EXPECT_EQ(profile().hasKey("GunBuyItem"), c.gunBuyItem >= 0);
        if (c.gunBuyItem >= 0) {
            EXPECT_EQ(profile().getInt("GunBuyItem"), c.gunBuyItem);
        }
        EXPECT_EQ(state(c.gun), c.bought ? "Select" : "Buy");
        EXPECT_EQ(shown(kNoCoins), c.popup);
        // No frame runs between the buy and this check, so the text must already show the new
        // balance: 1812.5 less 1800 reads "12.5".
        EXPECT_EQ(text(std::string(kShop) + "/Coins"), formatShortest(c.left));
    }
}

// Guns 0 and 2 are owned from the start, so choosing one can be seen to leave the other at Select,
// while gun 4, the one tapped later, is not owned.
TEST_F(ShopFlow, ChoosingAGunStoresItAndATapOnAnyGunClearsTheChoice) {
    for (int k : {0, 2})
        profile().setInt(kGunKeys[size_t(k)], 1);
    ASSERT_NO_FATAL_FAILURE(openShop());
    EXPECT_EQ(state(0), "Select");
    EXPECT_EQ(state(2), "Select");
    EXPECT_EQ(state(1), "Buy");
    click(gun(2, "Select"));
    EXPECT_EQ(profile().getInt("ChooseGun"), 2);
    // This second key is the one the mission panel's gun check goes by, as
    // EachMissionNeedsItsGunExactly sets it up.
    EXPECT_EQ(profile().getInt("Gunslteded"), 2);
    EXPECT_EQ(state(2), "Selected");
    EXPECT_EQ(state(0), "Select");
    EXPECT_TRUE(shown(kPlayNext));
    click(std::string(kShop) + "/Gun4");
    EXPECT_FALSE(shown(kPlayNext));
    EXPECT_EQ(state(2), "Select") << "the tap cleared the choice from the screen";
    EXPECT_TRUE(shown(std::string(kShop) + "/About4")) << "and shows the tapped gun's line";
    EXPECT_FALSE(shown(std::string(kShop) + "/About2"));
}

// The choice is made in one visit and looked for in the next, with the profile carried over
// between them. Whether the first gun is owned makes no difference to how the chosen gun comes
// back.
TEST_F(ShopFlow, TheShopOpensAgainWithTheLastChoiceSelectableNotSelected) {
    struct Case {
        bool firstGunOwned;
        const char* chosenShows;
    };
    for (Case c : {Case{true, "Select"}, Case{false, "Select"}}) {
        SCOPED_TRACE(c.firstGunOwned);
        profile().deleteAll();
        profile().setInt(kGunKeys[0], c.firstGunOwned ? 1 : 0);
        profile().setInt(kGunKeys[3], 1);
        ASSERT_NO_FATAL_FAILURE(open());
        shop->ClickSelect(3);
        ASSERT_EQ(state(3), "Selected");
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(state(3), c.chosenShows);
        EXPECT_FALSE(shown(kPlayNext)) << "no way on until a gun is chosen again";
    }
}

// The balance is changed behind the shop's back, with no buy or click to prompt a refresh, so a
// single frame has to bring the text up to date.
TEST_F(ShopFlow, TheBalanceShowsCoinsEarnedElsewhereEveryFrame) {
    ASSERT_NO_FATAL_FAILURE(openShop());
    profile().setFloat("CoinCollected", 1234.5f);
    frames(1);
    EXPECT_EQ(text(std::string(kShop) + "/Coins"), "1234.5");
}

// The fresh profile gets the 350 coins on entry, which don't cover gun 5 at the scene's own price.
// Closing the popup must not open the way to the missions.
TEST_F(ShopFlow, NotEnoughCoinsOpensThePopupAndItsCloseLeavesNoWayOn) {
    ASSERT_NO_FATAL_FAILURE(openShop());
    click(gun(5, "Buy"));
    EXPECT_TRUE(shown(kNoCoins));
    EXPECT_EQ(profile().getFloat("CoinCollected"), 350.f);
    click(std::string(kNoCoins) + "/Box/Close");
    EXPECT_FALSE(shown(kNoCoins));
    EXPECT_FALSE(shown(kPlayNext));
}

TEST_F(ShopFlow, EachMissionNeedsItsGunExactly) {
    struct Case {
        int chosenGun;
        int mission;
        const char* loads;   // the scene that replaces the panel; empty: refused
        const char* advice;  // the popup's message when refused
    };
    const char* cq = "Use upgraded Zurivuv CQ Weapon to clear next mission";
    const char* sniper = "Use upgraded Sniper weapon to clear next mission";
    const char* knife = "Use upgraded Knif weapon to clear next mission";
    // By these rows missions 1 and 2 take gun 0, mission 4 gun 1, mission 5 gun 2, missions 7 to 9
    // gun 3 and mission 10 gun 4. Mission 3 turns away guns 0 and 2 and advises the CQ weapon.
    const Case cases[] = {
        {0, 1, "Industrial_map", ""},
        {0, 2, "Industrial_map", ""},
        {0, 3, "", cq},
        {1, 4, "Industrial_map", ""},
        {2, 3, "", cq},
        {2, 5, "Shop missions A", ""},
        {3, 5, "", sniper},
        {3, 7, "Shop missions A", ""},
        {3, 8, "Shop missions A", ""},
        {3, 9, "Shop missions B", ""},
        {3, 10, "", knife},
        {4, 10, "Shop missions B", ""},
        {5, 10, "", knife},  // a different gun, better or not, is refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gun " << c.chosenGun << ", mission " << c.mission);
        profile().setInt("Gunslteded", c.chosenGun);
        // The panel's missions store 0 to 9, so 77 here and 33 below can't be mistaken for a
        // stored mission, and a value left by the previous row can't pass for a new one.
        profile().setInt("Levelnumber", 77);
        MainMenu::CurrentLevel = 33;
        ASSERT_NO_FATAL_FAILURE(open());
        // The panels are swapped by hand because the usual way leads through the shop, where a gun
        // would have to be owned and chosen first.
        at(kMain).setActive(false);
        at(kMissions).setActive(true);
        click(std::string(kMissions) + "/Mission" + std::to_string(c.mission));
        const bool allowed = *c.loads != '\0';
        EXPECT_EQ(shown(kAdvice), !allowed);
        EXPECT_EQ(shown(kLoading), allowed);
        if (!allowed) {
            EXPECT_EQ(text(std::string(kAdvice) + "/Box/Text"), c.advice);
            EXPECT_EQ(profile().getInt("Levelnumber"), 77) << "nothing stored";
            // A load takes effect only as frames run, so a mission started by mistake would show
            // up here as a different active scene.
            frames(2);
            EXPECT_EQ(engine->activeScene()->name(), "ShopMenu") << "nothing loaded";
            continue;
        }
        // Buttons count missions from 1 but the stored number counts from 0: Mission5 stores 4.
        EXPECT_EQ(profile().getInt("Levelnumber"), c.mission - 1);
        EXPECT_EQ(MainMenu::CurrentLevel, c.mission - 1);
        frames(2);
        EXPECT_EQ(engine->activeScene()->name(), c.loads);
    }
}

TEST_F(ShopFlow, MissionNumbersOutsideThePanelAndClicksDuringALoadDoNothing) {
    profile().setInt("Levelnumber", 77);
    ASSERT_NO_FATAL_FAILURE(open());
    // 0 and 11 sit just outside the panel's range of 1 to 10; the others lie further out on each
    // side.
    for (int levelno : {0, -1, 11, 1000}) {
        missions->OnclickButton(levelno);
        EXPECT_FALSE(shown(kAdvice)) << levelno;
        EXPECT_FALSE(shown(kLoading)) << levelno;
    }
    EXPECT_EQ(profile().getInt("Levelnumber"), 77);
    missions->OnclickButton(2);
    // No frame has run, so the load of mission 2 is still pending. Mission 1 accepts the same gun,
    // so the gun check would not stop this call; if it went through, the stored number would drop
    // from 1 to 0.
    missions->OnclickButton(1);
    EXPECT_EQ(profile().getInt("Levelnumber"), 1) << "the first start stands";
}

// With 3, missions 1 to 3 lose their mark and 4 to 10 keep it. 0 and -3 hide none, and 50 hides
// all ten just as 10 does, without running past the last one.
TEST_F(ShopFlow, PlaylevelsHidesThatManyGunMarksAndNoMore) {
    for (int playlevels : {0, -3, 3, 10, 50}) {
        SCOPED_TRACE(playlevels);
        profile().setInt("Playlevels", playlevels);
        ASSERT_NO_FATAL_FAILURE(open());
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(shown(std::string(kMissions) + "/Mission" + std::to_string(n) + "/Needs"),
                      n > playlevels)
                << n;
    }
}

TEST_F(ShopFlow, TheAdviceLeadsToTheShopAndTheBackButtonsToTheMainPanel) {
    ASSERT_NO_FATAL_FAILURE(open());
    click(std::string(kMain) + "/Play");
    EXPECT_TRUE(shown(kShop));
    EXPECT_FALSE(shown(kMain));
    // PlayNext shows only after a choice, so the gun is made owned and selected before the click
    // on it.
    profile().setInt(kGunKeys[0], 1);
    shop->ClickSelect(0);
    click(kPlayNext);
    EXPECT_TRUE(shown(kMissions));
    EXPECT_FALSE(shown(kShop));
    // Mission 4 needs gun 1 and gun 0 is chosen, so this click brings up the advice whose Shop
    // button is tested next.
    click(std::string(kMissions) + "/Mission4");
    click(std::string(kAdvice) + "/Box/Shop");
    EXPECT_TRUE(shown(kShop));
    EXPECT_FALSE(shown(kMissions));
    EXPECT_FALSE(shown(kAdvice));
    click(std::string(kShop) + "/Back");
    EXPECT_TRUE(shown(kMain));
    EXPECT_FALSE(shown(kShop));
    at(kMain).setActive(false);
    at(kMissions).setActive(true);
    click(std::string(kMissions) + "/Back");
    EXPECT_TRUE(shown(kMain));
    EXPECT_FALSE(shown(kMissions));
}

TEST_F(ShopFlow, TheMainPanelsCommandsMatchTheirNamesExactly) {
    std::vector<std::vector<std::string>> opened;
    // Takes the place of starting a real program: it records the arguments and reports success, so
    // the commands that open an address can be counted without opening anything.
    engine->subsystem<Application>().setSpawner([&](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return true;
    });
    struct Case {
        const char* command;
        bool mainShown, shopShown, exitShown, quits;
        int addressesOpened;
    };
    // The rows that differ from a command only by case or a trailing space must do nothing.
    // ExitYes comes last because all rows share one engine and nothing in the loop takes back a
    // quit request, so a row after it could see quits as true.
    const Case cases[] = {
        {"Play", false, true, false, false, 0},
        {"Shop", false, true, false, false, 0},
        {"Exit", false, false, true, false, 0},
        {"ExitNo", true, false, false, false, 0},
        {"RateUs", true, false, false, false, 1},
        {"More", true, false, false, false, 1},
        {"Privicypolicy", true, false, false, false, 1},
        {"play", true, false, false, false, 0},
        {"", true, false, false, false, 0},
        {"Exit ", true, false, false, false, 0},
        {"ExitYes", true, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        opened.clear();
        ASSERT_NO_FATAL_FAILURE(open());
        engine->findObjectOfType<menucontroler>()->OnButtonClick(c.command);
        EXPECT_EQ(shown(kMain), c.mainShown);
        EXPECT_EQ(shown(kShop), c.shopShown);
        EXPECT_EQ(shown(kExit), c.exitShown);
        EXPECT_EQ(engine->quitRequested(), c.quits);
        EXPECT_EQ(opened.size(), size_t(c.addressesOpened));
    }
    // Looks for what the More row logged; the log isn't cleared between rows, so one check after
    // the loop is enough.
    EXPECT_TRUE(log().contains("more", LogLevel::Info));
}

// A small scene holding just a menucontroler with the flag on or off is opened first, then the
// shop. With the flag off the 9000 coins and the 12 in FPlevels survive; with it on they are gone,
// and so is Coinfirt, which lets the shop grant 350 again.
TEST_F(ShopFlow, PlayerPrefsFnStartsEveryVisitFromAFreshProfile) {
    for (bool wipe : {false, true}) {
        SCOPED_TRACE(wipe);
        profile().setFloat("CoinCollected", 9000);
        profile().setInt("Coinfirt", 2);
        profile().setInt("FPlevels", 12);
        // The scene is given as JSON text, with the flag's value spliced in between two pieces;
        // the second piece closes every bracket the first leaves open.
        ASSERT_NO_FATAL_FAILURE(openScene(std::string(R"({"name": "Flow", "objects": [
            {"name": "Panel", "components": [{"type": "menucontroler", "fields": {"PlayerPrefsFn": )") +
                                          (wipe ? "true" : "false") + "}}]}]}"));
        EXPECT_EQ(profile().getInt("FPlevels"), wipe ? 0 : 12);
        ASSERT_NO_FATAL_FAILURE(openShop());
        EXPECT_EQ(profile().getFloat("CoinCollected"), wipe ? 350.f : 9000.f)
            << "a wiped profile is seeded again";
    }
}

TEST_F(ShopFlow, TheChooserLoadsItsScenesAtOnceWithAClickThatOutlivesTheLoad) {
    struct Case {
        const char* button;
        const char* loads;
        int mission;  // MainMenu.CurrentLevel it sets up; -1: left as it was
    };
    // The first four rows each set their own mission, none of them 5, the value set before the
    // click, so a 5 afterwards proves that Menu left it alone.
    const Case cases[] = {{"Quick1", "Shop missions A", 11},
                          {"Quick2", "Shop missions B", 14},
                          {"Quick3", "Shop missions C", 16},
                          {"Quick4", "Shop missions D", 19},
                          {"Menu", "Splash", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MainMenu::CurrentLevel = 5;
        ASSERT_NO_FATAL_FAILURE(open());
        at(kMain).setActive(false);
        at(kQuick).setActive(true);
        click(std::string(kQuick) + "/" + c.button);
        // Checked before any frame runs: the mission has to be set by the click itself, ahead of
        // the load.
        EXPECT_EQ(MainMenu::CurrentLevel, c.mission < 0 ? 5 : c.mission);
        frames(1);
        EXPECT_EQ(engine->activeScene()->name(), c.loads);
        // The search runs after the new scene has become active, so finding the sound shows that
        // it wasn't destroyed with the old one.
        GameObject* sound = engine->find("One shot audio");
        ASSERT_NE(sound, nullptr) << "the click is kept across the load";
        EXPECT_EQ(sound->getComponent<AudioSource>()->nowPlaying(),
                  std::vector<std::string>{"click"});
        engine->runSeconds(1);
        EXPECT_EQ(engine->find("One shot audio"), nullptr) << "gone once the clip has played";
    }
}

// Escape ends in the same scene as the Menu button, but that button leaves a "One shot audio"
// object behind; its absence is what tells the two ways apart.
TEST_F(ShopFlow, TheBackKeyOnTheChooserGoesToTheStartSceneWithoutTheClick) {
    ASSERT_NO_FATAL_FAILURE(open());
    at(kMain).setActive(false);
    at(kQuick).setActive(true);
    script->key(next(), Key::Escape);
    frames(2);
    EXPECT_EQ(engine->activeScene()->name(), "Splash");
    EXPECT_EQ(engine->find("One shot audio"), nullptr);
}

// The keys are one step behind the buttons: level1 clears the mark on Quick2, level2 that on
// Quick3 and level3 that on Quick4. The profile is emptied for each row so that an earlier key
// can't hide a second mark.
TEST_F(ShopFlow, EachProgressKeyHidesOnlyItsOwnMark) {
    struct Case {
        const char* key;
        const char* hides;
    };
    for (Case c : {Case{"level1", "Quick2"}, Case{"level2", "Quick3"}, Case{"level3", "Quick4"}}) {
        SCOPED_TRACE(c.key);
        profile().deleteAll();
        ASSERT_NO_FATAL_FAILURE(open());
        at(kMain).setActive(false);
        at(kQuick).setActive(true);
        // The chooser runs a frame before the key is set, so the mark has to go while the panel is
        // already open, not just when it first appears.
        frames(1);
        profile().setInt(c.key, 1);
        frames(1);
        for (const char* button : {"Quick2", "Quick3", "Quick4"})
            EXPECT_EQ(shown(std::string(kQuick) + "/" + button + "/New"),
                      std::string(button) != c.hides)
                << button;
    }
}
