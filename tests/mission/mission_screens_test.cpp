// The mission scene as a player sees it, drawn for real and read back, on a 1280 x 720 and an
// 800 x 480 screen: the briefing, the HUD in play, the pause panel, the continue offer, the
// failure panel, the celebration banner and the completion panel, each reached the way a player
// reaches it (Enter for a panel's main button, Escape to pause and resume, a tap on the others).
// Every text drawn must be readable: whole on the screen, inside its own rectangle, clear of the
// other texts, and in a colour that stands out from what lies behind it. Then each of the three
// map areas from the player's eye, in its own palette, under a HUD that still reads.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/mainmenu.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/gamemanager.h"
#include "support/gl_screen.h"

namespace {

using namespace kestrel;

struct ScreenSize {
    int width, height;
};

void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

Vector3 rgb(const Color& c) {
    return Vector3(c.r, c.g, c.b) * 255.0f;
}

bool overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class MissionScreens : public testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        std::string why;
        if (!screen.open(GetParam().width, GetParam().height, why))
            GTEST_SKIP() << "no GL context here: " << why;
    }

    Engine& engine() { return screen.engine(); }

    // Opens the mission scene on `mission` and draws its first frames.
    void openMission(int mission) {
        MainMenu::CurrentLevel = mission;
        const Status opened = engine().openScene("Industrial_map");
        ASSERT_TRUE(opened) << opened.message();
        auto input = std::make_unique<ScriptedInput>();
        script = input.get();
        engine().input().addSource(std::move(input));
        engine().runFrames(2);
    }
    GameObject& at(const std::string& path) {
        GameObject* found = nullptr;
        engine().forEachObject(
            [&](GameObject& object) {
                if (found) return;
                std::string full = object.name();
                for (Transform* up = object.transform().parent(); up; up = up->parent())
                    full = up->gameObject().name() + "/" + full;
                if (full == path) found = &object;
            },
            true);
        EXPECT_NE(found, nullptr) << path;
        return found ? *found : engine().createObject("(no " + path + ")");
    }
    ScriptedInput::At next() { return ScriptedInput::At::frame(engine().time().frameCount() + 1); }
    // A press of an input button (a key on the desktop) in the next frame, then a few frames.
    void press(const std::string& button) {
        script->press(next(), button);
        engine().runFrames(3);
    }
    // A tap on the middle of a widget, as a finger or the mouse gives it.
    void tap(const std::string& path) {
        const UiRect r = at(path).getComponent<RectTransform>()->screenRect();
        ASSERT_GT(r.width, 0) << path << " is not on the screen";
        script->touch(next(), r.x + r.width / 2, float(GetParam().height) - (r.y + r.height / 2),
                      ScriptedInput::For::frames(2));
        engine().runFrames(4);
    }

    // Every text drawn now is readable, and these are among them.
    void expectReadable(const std::vector<std::string>& wanted) {
        const ScreenPicture picture = screen.picture();
        ASSERT_EQ(picture.width, GetParam().width);
        const std::vector<GlScreen::DrawnText> drawn = screen.texts();
        for (const std::string& words : wanted) {
            bool found = false;
            for (const GlScreen::DrawnText& text : drawn)
                found = found || (text.words == words && !text.underPanel);
            EXPECT_TRUE(found) << "\"" << words << "\" is not drawn";
        }
        const float width = float(GetParam().width), height = float(GetParam().height);
        for (size_t i = 0; i < drawn.size(); ++i) {
            const GlScreen::DrawnText& text = drawn[i];
            if (text.underPanel) continue;  // the panel over it is what the player reads
            const UiRect& g = text.glyphs;
            SCOPED_TRACE("\"" + text.words + "\"");
            EXPECT_TRUE(g.x >= 0 && g.y >= 0 && g.x + g.width <= width && g.y + g.height <= height)
                << "off the screen";
            EXPECT_GE(g.x, text.rect.x - 1) << "wider than its rectangle";
            EXPECT_LE(g.x + g.width, text.rect.x + text.rect.width + 1)
                << "wider than its rectangle";
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                if (drawn[j].underPanel) continue;
                EXPECT_FALSE(overlap(g, drawn[j].glyphs)) << "over \"" << drawn[j].words << "\"";
            }
            expectContrast(picture, text);
        }
    }

    // The text's own colour is there among its glyphs, and what lies round them is far from it
    // in brightness.
    void expectContrast(const ScreenPicture& picture, const GlScreen::DrawnText& text) {
        const UiRect& g = text.glyphs;
        const Vector3 ink = rgb(text.color);
        int inked = 0, cells = 0;
        for (float y = g.y; y < g.y + g.height; ++y)
            for (float x = g.x; x < g.x + g.width; ++x) {
                ++cells;
                inked += glm::length(picture.at(x, y) - ink) < 60;
            }
        EXPECT_GT(inked, cells / 50) << "hardly any pixel in the text's colour";
        float around = 0;
        int samples = 0;
        for (float x = g.x; x < g.x + g.width; x += 2) {
            around +=
                brightness(picture.at(x, g.y - 3)) + brightness(picture.at(x, g.y + g.height + 2));
            samples += 2;
        }
        around /= float(std::max(samples, 1));
        EXPECT_GT(std::abs(brightness(ink) - around), 70)
            << "text " << brightness(ink) << " on a background of " << around;
    }

    GlScreen screen;
    ScriptedInput* script = nullptr;
};

TEST_P(MissionScreens, EveryPanelIsReadableAndItsButtonsAnswerKeysAndTaps) {
    ASSERT_NO_FATAL_FAILURE(openMission(0));
    const std::string description = at("HUD/Briefing/Description").getComponent<Text>()->text;
    ASSERT_TRUE(description.starts_with("Mission 1\n"));
    {
        SCOPED_TRACE("briefing");
        expectReadable({description, "START"});
    }
    // Enter takes the briefing's start; the first mission's tutorial then asks for a swipe.
    press("Submit");
    ASSERT_FALSE(at("HUD/Briefing").activeSelf());
    ASSERT_TRUE(at("MissionHUD/Safe/Gamecontrols").activeSelf());
    {
        SCOPED_TRACE("HUD in play, with the tutorial's first step");
        const std::string countdown =
            at("MissionHUD/Safe/Gamecontrols/Countdown").getComponent<Text>()->text;
        EXPECT_EQ(countdown.substr(0, 2), "4:") << countdown;
        expectReadable({"0/3", "KILLS", countdown, "350", "HEALTH", "II",
                        "Swipe the screen (or move the mouse) to look around", "OK"});
    }
    press("Submit");  // the tutorial's OK
    // Escape pauses and resumes.
    press("Pause");
    ASSERT_TRUE(at("MissionHUD/PausePenal").activeSelf());
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    {
        SCOPED_TRACE("pause");
        expectReadable({"PAUSED", "Resume", "Restart", "Home", "Exit"});
    }
    press("Pause");
    ASSERT_FALSE(at("MissionHUD/PausePenal").activeSelf());
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    // Enter takes the pause panel's main button too.
    press("Pause");
    ASSERT_TRUE(at("MissionHUD/PausePenal").activeSelf());
    press("Submit");
    ASSERT_FALSE(at("MissionHUD/PausePenal").activeSelf());
    // A tap on the pause control pauses too; a tap on Resume resumes.
    tap("MissionHUD/Safe/Gamecontrols/PauseButton");
    ASSERT_TRUE(at("MissionHUD/PausePenal").activeSelf());
    tap("MissionHUD/PausePenal/Box/Resume");
    ASSERT_FALSE(at("MissionHUD/PausePenal").activeSelf());

    // The countdown runs out: the continue offer.
    GameManager::timer = true;
    engine().runFrames(2);
    ASSERT_TRUE(at("MissionHUD/ExtraHealthPenal").activeSelf());
    {
        SCOPED_TRACE("continue offer");
        expectReadable({"STILL IN THE FIGHT?", "Watch a video and get 800 health back",
                        "Watch video", "No thanks"});
    }
    // Escape does not pause under the offer: the pause control lies beneath it.
    press("Pause");
    EXPECT_FALSE(at("MissionHUD/PausePenal").activeSelf());
    tap("MissionHUD/ExtraHealthPenal/Box/Decline");
    ASSERT_TRUE(at("MissionHUD/FailPenal").activeSelf());
    {
        SCOPED_TRACE("failure");
        expectReadable(
            {"MISSION FAILED", "Coins earned", "Body shots", "Head shots", "Restart", "Home"});
    }

    // A fresh start (the flags cleared as "Restart" clears them), the kills all made: the banner,
    // then the skip control's Enter.
    GameManager::timer = false;
    ASSERT_NO_FATAL_FAILURE(openMission(0));
    press("Submit");
    press("Submit");
    engine().runFrames(70);  // the "GO!" flash is over
    GameManager::EnemiesKill = GameManager::EnemiesToBeKilled;
    engine().runFrames(2);
    ASSERT_TRUE(at("MissionHUD/CompleteBanner").activeSelf());
    {
        SCOPED_TRACE("celebration");
        expectReadable({"MISSION COMPLETE"});
    }
    at("MissionHUD/SkipButton").setActive(true);  // as 7 s of celebration would
    engine().runFrames(2);
    press("Submit");
    ASSERT_TRUE(at("MissionHUD/Completepenal").activeSelf());
    engine().runFrames(70);  // the doubled-reward offer shows a second later
    ASSERT_TRUE(at("MissionHUD/Completepenal/Box/Bonus").activeSelf());
    {
        SCOPED_TRACE("completion");
        expectReadable({"MISSION COMPLETE", "+400 coins", "Coins earned", "Body shots",
                        "Head shots", "Double reward (video)", "Next", "Home"});
    }
}

// Colour without its brightness: what stays of a surface's colour however it is lit.
Vector3 chroma(Vector3 c) {
    return c / std::max(c.x + c.y + c.z, 1e-3f);
}

struct Area {
    const char* name;
    const char* ground;  // its ground's look
};

class MapAreas : public MissionScreens {};

TEST_P(MapAreas, EachFromThePlayersEyeShowsItsOwnGroundUnderAReadableHud) {
    const Area areas[] = {{"industrial", "Area industrial/Ground/Shape"},
                          {"jungle", "Area jungle/Ground/Shape"},
                          {"snow", "Area snow/Ground/Shape"}};
    // Each area's ground colour, and the first mission after the tutorial's that starts on it.
    std::vector<Vector3> grounds, means;
    std::vector<int> missions;
    ASSERT_NO_FATAL_FAILURE(openMission(0));
    for (const Area& area : areas) {
        grounds.push_back(rgb(at(area.ground).getComponent<MeshRenderer>()->color));
        const float middle = at(area.ground).transform().position().x;
        int mission = 1;
        while (
            std::abs(at("StartPoints/Start " + std::to_string(mission)).transform().position().x -
                     middle) > 75)
            ++mission;
        missions.push_back(mission);
    }
    for (size_t a = 0; a < std::size(areas); ++a) {
        SCOPED_TRACE(areas[a].name);
        const int mission = missions[a];
        ASSERT_NO_FATAL_FAILURE(openMission(mission));
        press("Submit");
        ASSERT_FALSE(at("HUD/Tutorial").activeSelf());
        engine().runFrames(60);
        // The HUD reads over this area's sky and ground.
        expectReadable({"KILLS", "HEALTH", "350", "II"});
        const ScreenPicture picture = screen.picture();
        // The lower half, below the horizon: much of it in the ground's colour, lit or shaded,
        // and its mean colour, to set the areas side by side.
        int own = 0, samples = 0;
        Vector3 sum{0, 0, 0};
        for (int y = picture.height / 2 + 20; y < picture.height; y += 4)
            for (int x = 0; x < picture.width; x += 4) {
                const Vector3 seen = picture.at(float(x), float(y));
                ++samples;
                sum += seen;
                const float lit = brightness(seen) / std::max(brightness(grounds[a]), 1.0f);
                own += glm::length(chroma(seen) - chroma(grounds[a])) < 0.03f && lit > 0.45f &&
                       lit < 1.6f;
            }
        EXPECT_GT(own, samples / 6) << "its own ground in the lower half";
        means.push_back(sum / float(samples));
    }
    ASSERT_EQ(means.size(), 3u);
    // Industrial, jungle, snow: the jungle's ground the greenest, the snow's the brightest.
    const auto green = [](Vector3 c) { return chroma(c).y; };
    EXPECT_GT(green(means[1]), green(means[0]) + 0.05f);
    EXPECT_GT(green(means[1]), green(means[2]) + 0.05f);
    EXPECT_GT(brightness(means[2]), brightness(means[0]) + 40);
    EXPECT_GT(brightness(means[2]), brightness(means[1]) + 40);
}

INSTANTIATE_TEST_SUITE_P(TwoPhones, MissionScreens,
                         testing::Values(ScreenSize{1280, 720}, ScreenSize{800, 480}),
                         [](const testing::TestParamInfo<ScreenSize>& size) {
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

INSTANTIATE_TEST_SUITE_P(OnePhone, MapAreas, testing::Values(ScreenSize{1280, 720}),
                         [](const testing::TestParamInfo<ScreenSize>&) { return "1280x720"; });

}  // namespace
