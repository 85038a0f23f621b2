// Every button of the menu is played by touch, mouse and keyboard: a press released on a button
// clicks it, the arrow keys reach every button a touch could reach on each screen (and none
// under a notice), and Enter clicks the focused one.

#include <set>
#include <string>
#include <vector>

#include "frontend/menu_scene.h"
#include "platform/profile/profile_store.h"
#include "platform/ui/button_navigator.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

using namespace kestrel;

namespace {

class MenuControls : public MenuSceneTest {
protected:
    ButtonNavigator& navigator() { return *at("MenuCanvas").getComponent<ButtonNavigator>(); }

    // The shown, interactable buttons a touch at their centre reaches this frame.
    std::set<Button*> touchable() {
        std::set<Button*> found;
        UiSystem& ui = engine->subsystem<UiSystem>();
        for (Button* button : engine->findObjectsOfType<Button>()) {
            const UiRect rect = button->gameObject().getComponent<RectTransform>()->screenRect();
            if (button->interactable && ui.topmostAt(rect.center()) == button) found.insert(button);
        }
        return found;
    }
    // Every button the arrow keys reach from the first focus, one step at a time.
    std::set<Button*> reachedByArrows() {
        navigator().focus(nullptr);
        navigator().move({0, 1});
        std::set<Button*> reached;
        std::vector<Button*> todo;
        if (Button* first = navigator().focused()) todo.push_back(first);
        while (!todo.empty()) {
            Button* from = todo.back();
            todo.pop_back();
            if (!reached.insert(from).second) continue;
            for (Vector2 direction :
                 {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}}) {
                navigator().focus(from);
                navigator().move(direction);
                if (navigator().focused() != from) todo.push_back(navigator().focused());
            }
        }
        return reached;
    }
    // The touch point of a widget: its centre, in pixels from the bottom left.
    Vector2 touchPoint(const std::string& path) {
        const UiRect rect = at(path).getComponent<RectTransform>()->screenRect();
        return {rect.center().x, engine->subsystem<UiSystem>().screenSize().y - rect.center().y};
    }
};

}  // namespace

TEST_F(MenuControls, TheArrowKeysReachEveryButtonATouchCouldReachOnEveryScreen) {
    struct Case {
        const char* screen;
        std::vector<std::string> clicks;  // from the main screen
        const char* shown;                // a notice shown over it; empty: none
    };
    const Case cases[] = {
        {"main", {}, ""},
        {"settings", {"MenuCanvas/Safe/Main/SettingsButton"}, ""},
        {"exit", {"MenuCanvas/Safe/Main/ExitButton"}, ""},
        {"garage", {"MenuCanvas/Safe/Main/PlayButton"}, ""},
        {"grid", {"MenuCanvas/Safe/Main/PlayButton", "MenuCanvas/Safe/Garage/SelectButton"}, ""},
        {"not enough coins", {"MenuCanvas/Safe/Main/PlayButton"}, kShort},
        {"purchased", {"MenuCanvas/Safe/Main/PlayButton"}, kBought},
        {"error", {}, kError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        engine->profile().setInt("FPlevels", 47);  // every mission button open
        ASSERT_NO_FATAL_FAILURE(openMenu());
        for (const std::string& path : c.clicks)
            click(path);
        if (*c.shown) at(c.shown).setActive(true);
        frames(2);
        const std::set<Button*> touch = touchable();
        ASSERT_FALSE(touch.empty());
        EXPECT_EQ(reachedByArrows(), touch);
        if (*c.shown) {
            for (Button* button : touch)
                EXPECT_TRUE(button->transform().isChildOf(at(c.shown).transform()))
                    << button->gameObject().name() << " under the notice";
        }
    }
    EXPECT_EQ(touchable().size(), 1u) << "the error notice's OK, and nothing under it";
}

TEST_F(MenuControls, ArrowsAndEnterPlayTheMenuAndTheBackKeyLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(openMenu());
    // The first press focuses the top-left button (PLAY); down moves to SETTINGS.
    script->axis(next(), "Vertical", -1);
    frames(2);
    EXPECT_EQ(navigator().focused(), at("MenuCanvas/Safe/Main/PlayButton").getComponent<Button>());
    script->axis(next(), "Vertical", -1);
    frames(2);
    script->press(next(), "Submit");
    frames(1);
    EXPECT_EQ(screens(), "SettingPanel");
    script->key(next(), Key::Escape);
    frames(1);
    EXPECT_EQ(screens(), "SettingPanel") << "the back key leaves the settings alone";
    // In the settings the focus was dropped with the main screen; a first Enter finds the
    // sound switch, the next flips it.
    script->press(next(), "Submit");
    frames(2);
    EXPECT_EQ(engine->profile().getInt("Sound"), 0);
    script->press(next(), "Submit");
    frames(1);
    EXPECT_EQ(engine->profile().getInt("Sound"), 1);
    click("MenuCanvas/Safe/SettingPanel/Box/BackButton");
    EXPECT_EQ(screens(), "Main");
    script->key(next(), Key::Escape);
    frames(1);
    EXPECT_EQ(screens(), "ExitPanel");
}

TEST_F(MenuControls, ATouchOrMouseClickReleasedOnAButtonPressesIt) {
    struct Case {
        std::vector<std::string> taps;
        const char* screens;
    };
    const Case cases[] = {
        {{"MenuCanvas/Safe/Main/PlayButton"}, "Garage"},
        {{"MenuCanvas/Safe/Main/PlayButton", "MenuCanvas/Safe/Garage/SelectButton"},
         "LevelSelectPanel"},
        {{"MenuCanvas/Safe/Main/SettingsButton", "MenuCanvas/Safe/SettingPanel/Box/BackButton"},
         "Main"},
    };
    for (Vector2 screen : {Vector2{1280, 720}, Vector2{800, 480}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.screens + std::string(" at ") + std::to_string(int(screen.x)));
            ASSERT_NO_FATAL_FAILURE(openMenu());
            engine->subsystem<UiSystem>().setScreenSize(screen);
            frames(1);
            for (const std::string& path : c.taps) {
                const Vector2 point = touchPoint(path);
                script->touch(next(), point.x, point.y, ScriptedInput::For::frames(2));
                frames(4);
            }
            EXPECT_EQ(screens(), c.screens);
        }
    }
}

TEST_F(MenuControls, TheMenuPutsTheOnScreenGameControlsAwayUntilAGameSceneComes) {
    ASSERT_NO_FATAL_FAILURE(openMenu());
    EXPECT_FALSE(engine->input().onScreenControlsWanted());
    ASSERT_TRUE(engine->openScene("Firing Range").ok());
    EXPECT_TRUE(engine->input().onScreenControlsWanted());
}
