// The run state starts each application run at its initial values, the dump shows the same values
// the reset returns, and the profile keys read their defaults on a fresh profile.

#include "state/run_state.h"

#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "frontend/mainmenu.h"
#include "game/game_statics.h"
#include "platform/profile/profile_store.h"
#include "state/gamemanager.h"
#include "state/maingameinfo.h"
#include "state/profile_keys.h"
#include "support/engine_fixture.h"

using namespace kestrel;

// Game state lives in static fields that the tests of this process share, so a test here first
// writes or resets the fields it relies on. The first tests set those fields directly and go
// through resetRunState and readRunState without an engine. The Tally test drives the same kind of
// walk over a table of its own, where it can see both modes. The State tests take a new engine,
// already made current, from their fixture and check what depends on it: the menu lookup, the
// claim to be the current engine, and the profile.
TEST(RunState, ResetReturnsEveryValueToItsStart) {
    MainMenu::CurrentLevel = 12;
    GameManager::EnemiesKill = GameManager::EnemiesToBeKilled = GameManager::HeadShots = 3;
    GameManager::BodyShots = GameManager::BoCount = 2;
    GameManager::timer = GameManager::PeopleKill = GlobalInfo::MainGameInfo::isFired = true;
    GameManager::_TimeValues = 90;
    resetRunState();
    EXPECT_EQ(MainMenu::CurrentLevel, 0);
    // Before the reset this sum is 3 + 3 + 3 + 2 + 2 = 13.
    EXPECT_EQ(GameManager::EnemiesKill + GameManager::EnemiesToBeKilled + GameManager::HeadShots +
                  GameManager::BodyShots + GameManager::BoCount,
              0);
    EXPECT_FALSE(GameManager::timer || GameManager::PeopleKill ||
                 GlobalInfo::MainGameInfo::isFired);
    EXPECT_EQ(GameManager::_TimeValues, 0.0f);
}

TEST(RunState, DumpNamesEveryValueOnceUnderItsClass) {
    resetRunState();
    GameManager::BoCount = 4;
    MainMenu::CurrentLevel = 12;
    GlobalInfo::MainGameInfo::isFired = true;
    std::map<std::string, RunValue> byName;
    // emplace refuses a key already in the map, so a name reported twice shows up as a false
    // second.
    for (const RunValue& value : readRunState())
        EXPECT_TRUE(byName.emplace(value.name, value).second) << value.name << " is named twice";
    EXPECT_EQ(std::get<int>(byName.at("GameManager.BoCount").value), 4);
    EXPECT_EQ(std::get<int>(byName.at("MainMenu.CurrentLevel").value), 12);
    EXPECT_TRUE(std::get<bool>(byName.at("MainGameInfo.isFired").value));
    EXPECT_EQ(byName.count("MainMenu.instance"), 0u) << "a cached singleton is not a run value";
    // The fields outlive this test, so the 4, the 12 and the true are cleared for whatever runs
    // next.
    resetRunState();
}

namespace {

// A class of the test's own, so the cache is seen from outside.
struct Tally {
    // The initializer 0 differs from the described start of 1.5, so the later check can only pass
    // if the reset wrote the described value.
    static inline float total = 0;
    static inline std::string label;
    static inline int* found = nullptr;
    // One description serves both modes: the RunState passed in decides whether the walk copies
    // the fields out or writes their starts back. The names carry no class here; the table entry
    // supplies it, giving "Tally.total".
    static void describeRunState(RunState& state) {
        state.value("total", total, 1.5f);
        state.value("label", label, "start");
        // A cache has no name and adds no entry to a reading; a reset sets it to null.
        state.cache(found);
    }
};

}  // namespace

TEST(RunState, ResetGivesEachValueItsStartAndClearsCaches) {
    const RunStateClass table[] = {{"Tally", &Tally::describeRunState}};
    int somewhere = 0;
    Tally::total = 9, Tally::label = "late", Tally::found = &somewhere;
    std::vector<RunValue> values;
    RunState reading = RunState::reading(values);
    reading.walk(table);
    EXPECT_EQ(Tally::found, &somewhere) << "reading changes nothing";
    // Two entries for three described fields, since the cache is left out. The assertion ends the
    // test here on a mismatch, before values is indexed.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].name, "Tally.total");
    EXPECT_EQ(std::get<float>(values[0].value), 9.0f);
    // Entries come in the order they were described, so label is second.
    EXPECT_EQ(std::get<std::string>(values[1].value), "late");

    RunState resetting = RunState::resetting();
    resetting.walk(table);
    EXPECT_EQ(Tally::total, 1.5f);
    EXPECT_EQ(Tally::label, "start");
    EXPECT_EQ(Tally::found, nullptr);
}

class State : public EngineTest {};

// The same lookup goes from null to the controller and back to null, so neither a miss nor a hit
// may be remembered past a change in the scene.
TEST_F(State, MainMenuInstanceIsFoundOnEveryReadAndNoneWithoutTheMenu) {
    EXPECT_EQ(MainMenu::Instance(), nullptr);
    GameObject& menu = engine->createObject("Menu");
    MainMenu& controller = menu.addComponent<MainMenu>();
    EXPECT_EQ(MainMenu::Instance(), &controller);
    menu.setActive(false);
    EXPECT_EQ(MainMenu::Instance(), nullptr) << "only the active menu counts";
}

TEST_F(State, MainMenuInstanceReadsTheRunningEngineWhileOtherEnginesComeAndGo) {
    MainMenu& controller = engine->createObject("Menu").addComponent<MainMenu>();
    {
        EngineOptions options;
        options.echoLog = false;
        // This engine lives only to the end of the block, so the checks after it run once it has
        // been destroyed.
        Engine other(options);
        other.createObject("Menu").addComponent<MainMenu>();
        EXPECT_EQ(MainMenu::Instance(), &controller) << "making an engine claims nothing";
    }
    EXPECT_EQ(Engine::current(), engine.get()) << "destroying another engine leaves the claim";
    EXPECT_EQ(MainMenu::Instance(), &controller);
    // This destroys the controller too, so the reference must not be used below; only null is
    // compared from here on.
    engine.reset();
    EXPECT_EQ(Engine::current(), nullptr);
    EXPECT_EQ(MainMenu::Instance(), nullptr);
}

#ifndef NDEBUG
TEST_F(State, ASecondEngineClaimingTheGameAssertsWithTheFix) {
    EngineOptions options;
    options.echoLog = false;
    Engine other(options);
    // The statement runs in a child process, so the abort leaves this test's engine and its claim
    // intact.
    EXPECT_DEATH(other.makeCurrent(), "another engine is the current one: destroy it first");
    engine->makeCurrent();  // the holder claiming again is no fault
    EXPECT_EQ(Engine::current(), engine.get());
}
#endif

TEST_F(State, FreshProfileReadsEveryKeysDefault) {
    // Written out here, letter for letter, so that a misspelt or mistyped entry of the table
    // fails rather than being read back by itself.
    using Type = ProfileValueType;
    // The order counts as well: entries are compared with the table index by index.
    const std::pair<std::string, Type> expected[] = {
        {"ChooseGun", Type::Int},
        {"CoinCollected", Type::Float},
        {"CoinCollectedEnm", Type::Float},
        {"Coinfirt", Type::Int},
        {"FPlevels", Type::Int},
        {"GameMode", Type::String},
        {"Gun1", Type::Int},
        {"Gun2", Type::Int},
        {"Gun3", Type::Int},
        {"Gun4", Type::Int},
        {"Gun5", Type::Int},
        {"Gun6", Type::Int},
        {"Gun7", Type::Int},
        {"Gun8", Type::Int},
        {"Gun9", Type::Int},
        {"Gun10", Type::Int},
        {"Gun11", Type::Int},
        {"Gun12", Type::Int},
        {"Gun13", Type::Int},
        {"Gun14", Type::Int},
        {"GunBuyItem", Type::Int},
        {"Gunslteded", Type::Int},
        {"Levelnumber", Type::Int},
        {"Onetime", Type::Int},
        {"Playlevels", Type::Int},
        {"RewardType", Type::String},
        {"SelectedGun", Type::Int},
        {"Sound", Type::Int},
        {"coins", Type::Int},
        {"level1", Type::Int},
        {"level2", Type::Int},
        {"level3", Type::Int},
        {"nextlevelplay", Type::Int},
        {"tutorial", Type::String},
    };
    // Equal sizes are required before the loop, which indexes expected by the table's length and
    // would otherwise run past its end.
    ASSERT_EQ(kProfileKeys.size(), std::size(expected));
    for (size_t i = 0; i < kProfileKeys.size(); ++i) {
        EXPECT_EQ(kProfileKeys[i].literal, expected[i].first) << "entry " << i;
        EXPECT_EQ(kProfileKeys[i].type, expected[i].second) << expected[i].first;
    }
    ProfileStore& profile = engine->profile();
    for (const auto& [literal, type] : expected) {
        switch (type) {
            case Type::Int:
                EXPECT_EQ(profile.getInt(literal), 0) << literal;
                break;
            case Type::Float:
                EXPECT_EQ(profile.getFloat(literal), 0.0f) << literal;
                break;
            case Type::String:
                EXPECT_EQ(profile.getString(literal), "") << literal;
                break;
        }
        // Checked after the typed read, so it also shows that reading a default does not store the
        // key.
        EXPECT_FALSE(profile.hasKey(literal)) << literal << ": a fresh profile holds no key";
    }
}
