// The run state starts each application run at its initial values, and the profile keys read
// their defaults on a fresh profile.

#include "state/run_state.h"

#include "frontend/mainmenu.h"
#include "mission/gamemanager.h"
#include "platform/profile/profile_store.h"
#include "state/maingameinfo.h"
#include "state/profile_keys.h"
#include "support/engine_fixture.h"

using namespace kestrel;

TEST(RunState, ResetReturnsEveryValueToItsStart) {
    MainMenu::CurrentLevel = 12;
    GameManager::EnemiesKill = GameManager::EnemiesToBeKilled = GameManager::HeadShots = 3;
    GameManager::BodyShots = GameManager::BoCount = 2;
    GameManager::timer = GameManager::PeopleKill = GlobalInfo::MainGameInfo::isFired = true;
    GameManager::_TimeValues = 90;
    resetRunState();
    EXPECT_EQ(MainMenu::CurrentLevel, 0);
    EXPECT_EQ(GameManager::EnemiesKill + GameManager::EnemiesToBeKilled + GameManager::HeadShots +
                  GameManager::BodyShots + GameManager::BoCount,
              0);
    EXPECT_FALSE(GameManager::timer || GameManager::PeopleKill ||
                 GlobalInfo::MainGameInfo::isFired);
    EXPECT_EQ(GameManager::_TimeValues, 0.0f);
}

class State : public EngineTest {};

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
        Engine other(options);
        other.createObject("Menu").addComponent<MainMenu>();
        EXPECT_EQ(MainMenu::Instance(), &controller) << "making an engine claims nothing";
    }
    EXPECT_EQ(Engine::current(), engine.get()) << "destroying another engine leaves the claim";
    EXPECT_EQ(MainMenu::Instance(), &controller);
    engine.reset();
    EXPECT_EQ(Engine::current(), nullptr);
    EXPECT_EQ(MainMenu::Instance(), nullptr);
}

#ifndef NDEBUG
TEST_F(State, ASecondEngineClaimingTheGameAssertsWithTheFix) {
    EngineOptions options;
    options.echoLog = false;
    Engine other(options);
    EXPECT_DEATH(other.makeCurrent(), "another engine is the current one: destroy it first");
    engine->makeCurrent();  // the holder claiming again is no fault
    EXPECT_EQ(Engine::current(), engine.get());
}
#endif

TEST_F(State, FreshProfileReadsEveryKeysDefault) {
    ProfileStore& profile = engine->profile();
    for (const ProfileKey& key : kProfileKeys) {
        switch (key.type) {
            case ProfileValueType::Int:
                EXPECT_EQ(profile.getInt(key.literal), 0) << key.literal;
                break;
            case ProfileValueType::Float:
                EXPECT_EQ(profile.getFloat(key.literal), 0.0f) << key.literal;
                break;
            case ProfileValueType::String:
                EXPECT_EQ(profile.getString(key.literal), "") << key.literal;
                break;
        }
    }
}
