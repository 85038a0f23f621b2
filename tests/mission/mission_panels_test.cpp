// Each panel of the mission scene as the player sees it, on a 1280 x 720 and an 800 x 480
// screen: its title, figures and button labels are drawn, whole, on the screen.

#include <algorithm>
#include <string>
#include <vector>

#include "mission_scene.h"
#include "platform/ui/button.h"
#include "platform/ui/draw_list_2d.h"
#include "platform/ui/ui_system.h"

using namespace kestrel;

namespace {

struct PanelCase {
    const char* panel;  // shown over the game; empty: the HUD in play
    std::vector<std::string> texts;
};

class MissionPanels : public MissionSceneTest {
protected:
    // The texts drawn this frame that lie wholly on the screen.
    std::vector<std::string> textsOnScreen(Vector2 screen) {
        UiSystem& ui = engine->subsystem<UiSystem>();
        ui.setScreenSize(screen);
        ui.update();
        std::vector<std::string> texts;
        for (const DrawCommand2D& command : ui.drawList().commands()) {
            if (command.kind != DrawCommand2D::Kind::Text || command.text.empty()) continue;
            const UiRect& r = command.rect;
            if (r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y)
                texts.push_back(command.text);
        }
        return texts;
    }
};

}  // namespace

TEST_F(MissionPanels, EveryPanelShowsItsTitleFiguresAndButtonsOnSmallAndLargeScreens) {
    const PanelCase cases[] = {
        // Three minutes less the first frame: the seconds round up to 60, the minutes down.
        {"", {"0/3", "KILLS", "2:60", "100", "II"}},
        {"HUD/Briefing",
         {"BRIEFING", "Mission 1: kill 3 enemies before the time runs out.", "Start",
          "Start over"}},
        {"MissionHUD/PausePenal", {"PAUSED", "Resume", "Restart", "Home", "Exit"}},
        {"MissionHUD/ExtraHealthPenal",
         {"STILL IN THE FIGHT?", "Watch a video and get 800 health back", "Watch video",
          "No thanks"}},
        {"MissionHUD/FailPenal",
         {"MISSION FAILED", "The enemy held out", "Coins earned", "Body shots", "Head shots",
          "Restart", "Home"}},
        {"MissionHUD/Completepenal",
         {"MISSION COMPLETE", "+400 coins", "Coins earned", "Next", "Home",
          "Double reward (video)"}},
        {"MissionHUD/CompleteBanner", {"MISSION COMPLETE"}},
    };
    for (Vector2 screen : {Vector2{1280, 720}, Vector2{800, 480}}) {
        for (const PanelCase& c : cases) {
            SCOPED_TRACE(std::string(c.panel) + " at " + std::to_string(int(screen.x)));
            ASSERT_NO_FATAL_FAILURE(openMission(0));
            frames(1);
            if (std::string(c.panel) != "HUD/Briefing")
                at("HUD/Briefing/StartButton").getComponent<Button>()->click();
            if (*c.panel) at(c.panel).setActive(true);
            if (std::string(c.panel) == "MissionHUD/Completepenal")
                at("MissionHUD/Completepenal/Box/Bonus").setActive(true);
            const std::vector<std::string> drawn = textsOnScreen(screen);
            for (const std::string& words : c.texts)
                EXPECT_TRUE(std::find(drawn.begin(), drawn.end(), words) != drawn.end()) << words;
        }
    }
}
