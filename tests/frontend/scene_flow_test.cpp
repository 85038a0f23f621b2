// The shipped scene list as the game's own rules use it: the loaders and panels load some scenes
// by build index, so each index must hold the scene its loaders expect, and every scene a loader
// or a button names must be in the list.

#include <gtest/gtest.h>

#include <string>

#include "frontend/loadlevel.h"
#include "frontend/loadmenu.h"
#include "frontend/scene_opener.h"
#include "mission/gameplayscript.h"
#include "mission/playercontroll.h"
#include "platform/core/scene_list.h"
#include "platform/profile/profile_store.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

class SceneFlow : public EngineTest {
protected:
    // Takes a build index written as text ("0") or a scene's name. A fatal assertion here leaves
    // only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void open(const std::string& source) {
        Status status = engine->openScene(source);
        ASSERT_TRUE(status.ok()) << status.message();
    }
    const SceneList& list() const { return engine->sceneList(); }
};

}  // namespace

TEST_F(SceneFlow, EachIndexTheRulesNameHoldsTheSceneItsLoadersExpect) {
    ASSERT_NE(list().byIndex(0), nullptr);
    ASSERT_NO_FATAL_FAILURE(open("0"));
    EXPECT_NE(engine->findObjectOfType<loadmenu>(), nullptr) << "the splash loads the menu";
    ASSERT_NE(list().byIndex(1), nullptr);
    EXPECT_EQ(list().byIndex(1)->name, "MainMenu");
    ASSERT_NE(list().byIndex(2), nullptr);
    EXPECT_EQ(list().byIndex(2)->name, "Industrial_map")
        << "a mission's exit goes back one index, to the menu";
    // The mission panels' gameplay scenes.
    for (int index = 2; index <= 6; ++index) {
        // Tags a failure with its index, since the same two checks run for five scenes.
        SCOPED_TRACE(index);
        ASSERT_NO_FATAL_FAILURE(open(std::to_string(index)));
        EXPECT_NE(engine->findObjectOfType<GameplayScript>(), nullptr);
        EXPECT_NE(engine->findObjectOfType<PlayerControll>(), nullptr);
    }
}

TEST_F(SceneFlow, EverySceneALoaderOrAButtonNamesIsInTheList) {
    // Opening each entry by its own name also proves that the whole list opens, not just the
    // scenes something points to.
    for (const SceneEntry& entry : list().entries()) {
        SCOPED_TRACE(entry.name);
        ASSERT_NO_FATAL_FAILURE(open(entry.name));
        for (const SceneOpener* opener : engine->findObjectsOfType<SceneOpener>(true))
            EXPECT_NE(list().byName(opener->scene), nullptr) << opener->scene;
        for (const LoadLevel* loader : engine->findObjectsOfType<LoadLevel>(true)) {
            // An empty LevelName has no element 0, so the test must stop here before the next line
            // reads it.
            ASSERT_FALSE(loader->LevelName.empty());
            EXPECT_NE(list().byName(loader->LevelName[0]), nullptr) << loader->LevelName[0];
        }
    }
}

TEST_F(SceneFlow, AColdStartOpensOnTheSplashAndReachesTheMenusMainScreen) {
    // Starting from 1 means the zero checked at the end must have been written on the way to the
    // menu.
    engine->profile().setInt("nextlevelplay", 1);
    ASSERT_NO_FATAL_FAILURE(open("0"));
    engine->runSeconds(8.9);
    EXPECT_EQ(engine->activeScene()->name(), list().byIndex(0)->name) << "no menu before 9 s";
    // The two runs add up to 11.1 s, so the change of scene has to fall between 8.9 s and 11.1 s.
    engine->runSeconds(2.2);
    EXPECT_EQ(engine->activeScene()->name(), "MainMenu") << "the menu by 11 s";
    EXPECT_EQ(engine->profile().getInt("nextlevelplay"), 0);
}

TEST_F(SceneFlow, TheMenuOffersTheShopsFlow) {
    ASSERT_NO_FATAL_FAILURE(open("MainMenu"));
    // One matching opener is enough; once true, the flag stays true through the remaining ones.
    bool offered = false;
    for (const SceneOpener* opener : engine->findObjectsOfType<SceneOpener>(true))
        offered = offered || opener->scene == "ShopLoading";
    EXPECT_TRUE(offered) << "a button of the menu opens the shop's flow behind its loading screen";
}
