// One cold start played by the bot and drawn for real (GL in an offscreen window): the splash with
// its bar, the main menu, the garage, the gun bought, the mission grid, mission 1's briefing and
// its fight, the completion panel, the garage again and the grid with mission 2 open. Each screen
// is pictured the frame the bot reaches it and checked for what the player must see there, and
// each picture differs from the one before: the run is one run, not ten scenes opened by hand.
// The pictures are kept in the build's test-output/playthrough/ folder, to be looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/damage_dealer.h"
#include "frontend/mainmenu.h"
#include "game/autoplay_bot.h"
#include "platform/core/png_file.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/gl_screen.h"

namespace {

using namespace kestrel;
namespace fs = std::filesystem;
using Step = AutoplayMenu::Step;

constexpr int kWidth = 800, kHeight = 480;
constexpr long kMostFrames = 4000;
// The splash is pictured with its bar part filled.
constexpr long kSplashFrame = 300;

const Vector3 kBlue{0.22f, 0.42f, 0.78f}, kBarFill{1, 0.72f, 0.2f};

fs::path picturesFolder() {
    return fs::path(KESTREL_BINARY).parent_path() / "test-output" / "playthrough";
}

float distance(Vector3 a, Vector3 b) {
    return glm::length(a - b);
}

// A button's hue, as it shows plain, under the pointer or pressed (brighter or darker).
bool green(Vector3 c) {
    return c.y > c.x + 50 && c.y > c.z + 50;
}
bool blue(Vector3 c) {
    return c.z > c.x + 60 && c.z > c.y + 30;
}
std::string shown(Vector3 c) {
    std::ostringstream out;
    out << "rgb " << c.x << " " << c.y << " " << c.z;
    return out.str();
}

// What a picture holds overall: how many colours (in steps of 16 a channel) cover at least one
// pixel in a thousand, and how far its brightness spreads.
struct Spread {
    int colours = 0;
    float brightnessDeviation = 0;
};

Spread spreadOf(const ScreenPicture& picture) {
    std::vector<int> counts(16 * 16 * 16);
    double sum = 0, squares = 0;
    const int pixels = picture.width * picture.height;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Vector3 c = picture.at(float(x), float(y));
            ++counts[size_t(int(c.x) / 16 * 256 + int(c.y) / 16 * 16 + int(c.z) / 16)];
            const double b = brightness(c);
            sum += b, squares += b * b;
        }
    Spread spread;
    spread.colours =
        int(std::count_if(counts.begin(), counts.end(), [&](int n) { return n * 1000 >= pixels; }));
    const double mean = sum / pixels;
    spread.brightnessDeviation = float(std::sqrt(std::max(0.0, squares / pixels - mean * mean)));
    return spread;
}

// The mean difference of two pictures, 0..255 a channel.
float differenceOf(const ScreenPicture& a, const ScreenPicture& b) {
    if (a.width != b.width || a.height != b.height) return 255;
    double sum = 0;
    int samples = 0;
    for (int y = 0; y < a.height; y += 2)
        for (int x = 0; x < a.width; x += 2, ++samples)
            sum += distance(a.at(float(x), float(y)), b.at(float(x), float(y)));
    return float(sum / samples);
}

class PlaythroughScreens : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!screen.open(kWidth, kHeight, why)) GTEST_SKIP() << "no GL context here: " << why;
        std::error_code ignored;
        fs::remove_all(picturesFolder(), ignored);
        fs::create_directories(picturesFolder());
        std::printf("playthrough pictures: %s\n", picturesFolder().c_str());
    }
    Engine& engine() { return screen.engine(); }

    UiRect rect(const std::string& path) {
        GameObject* found = engine().find(path);
        EXPECT_NE(found, nullptr) << path;
        const auto* r = found ? found->getComponent<RectTransform>() : nullptr;
        return r ? r->screenRect() : UiRect{};
    }
    bool drawn(const std::string& words) {
        for (const GlScreen::DrawnText& text : screen.texts())
            if (text.words.find(words) != std::string::npos && !text.underPanel) return true;
        return false;
    }
    std::string allTexts() {
        std::string all;
        for (const GlScreen::DrawnText& text : screen.texts())
            all += "\"" + text.words + "\" ";
        return all;
    }

    // Saves the frame just drawn as NN-name.png in the pictures folder and reads it back.
    ScreenPicture shoot(const std::string& name) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d-", shots++);
        const fs::path file = picturesFolder() / (number + name + ".png");
        const Status saved = engine().subsystem<Renderer>().saveScreenshot(file.string());
        EXPECT_TRUE(saved) << saved.message();
        PngImage image;
        const Status read = readPngFile(file.string(), PngLimits{}, image);
        EXPECT_TRUE(read) << read.message();
        ScreenPicture picture;
        picture.width = image.width;
        picture.height = image.height;
        picture.rgba = std::move(image.rgba);
        where = file.string();
        return picture;
    }

    // The colour of a plain button at its left end, clear of its label.
    Vector3 buttonColour(const ScreenPicture& picture, const std::string& path) {
        const UiRect r = rect(path);
        return picture.at(r.x + r.width * 0.06f, r.y + r.height * 0.5f);
    }

    // Pixels of a mark's rectangle near `colour`, as a share of the rectangle.
    float shareNear(const ScreenPicture& picture, const UiRect& r, Vector3 colour, float within) {
        int near = 0, all = 0;
        for (float y = r.y; y < r.y + r.height; y += 1)
            for (float x = r.x; x < r.x + r.width; x += 1, ++all)
                near += distance(picture.at(x, y), colour) < within;
        return all ? float(near) / float(all) : 0;
    }

    GlScreen screen;
    int shots = 0;
    std::string where;  // the last picture's file
};

const std::string kSafe = "MenuCanvas/Safe/";
const std::string kGridButtons = kSafe + "LevelSelectPanel/Grid/Mission ";

}  // namespace

TEST_F(PlaythroughScreens, AColdStartPlayedByTheBotShowsEachScreenOnTheWay) {
    auto owned = std::make_unique<AutoplayBot>(engine());
    const AutoplayBot& bot = *owned;
    engine().input().addSource(std::move(owned));
    const Status opened = engine().openScene("Splash");
    ASSERT_TRUE(opened) << opened.message();

    // The checks of each screen, run on its picture the frame it was reached.
    struct Screen {
        Step step;
        const char* name;
        std::function<void(const ScreenPicture&)> check;
    };
    int boughtGun = -1;
    const std::vector<Screen> screens{
        {Step::Splash, "splash",
         [&](const ScreenPicture& picture) {
             EXPECT_TRUE(drawn("KESTREL")) << allTexts();
             EXPECT_TRUE(drawn("%")) << allTexts();
             // The bar: filled in its colour from the left, its frame's dark beyond the fill.
             const UiRect bar = rect("Canvas/Screen/Bar");
             GameObject* filled = engine().find("Canvas/Screen/Bar/Fill");
             ASSERT_NE(filled, nullptr);
             const float fill = filled->getComponent<Image>()->fillAmount;
             EXPECT_GT(fill, 0.2f);
             EXPECT_LT(fill, 0.9f);
             const float middle = bar.y + bar.height / 2;
             // Just short of the fill's end: the rectangle ad may lie over the bar's left.
             EXPECT_LT(
                 distance(picture.at(bar.x + bar.width * fill - 6, middle), kBarFill * 255.0f), 20);
             EXPECT_LT(brightness(picture.at(bar.x + bar.width * (fill + 1) * 0.5f, middle)), 80);
         }},
        {Step::MainMenu, "main-menu",
         [&](const ScreenPicture& picture) {
             EXPECT_TRUE(drawn("PLAY")) << allTexts();
             const Vector3 play = buttonColour(picture, kSafe + "Main/PlayButton");
             EXPECT_TRUE(green(play)) << shown(play);
         }},
        {Step::Garage, "garage",
         [&](const ScreenPicture& picture) {
             EXPECT_TRUE(drawn("GARAGE")) << allTexts();
             EXPECT_TRUE(drawn("PRICE")) << allTexts();
             const Vector3 select = buttonColour(picture, kSafe + "Garage/SelectButton");
             EXPECT_TRUE(green(select)) << shown(select);
             // Gun 0's dark metal on its stand in the middle of the picture.
             const Vector3 gun =
                 engine().find("Camera")->getComponent<Camera>()->worldToScreenPoint(
                     engine().find("Stand/Guns/Car 0")->transform().position(), kWidth, kHeight);
             int dark = 0, samples = 0;
             for (float dx = -60; dx <= 60; dx += 3, ++samples)
                 dark += brightness(picture.at(gun.x + dx, gun.y)) < 90;
             EXPECT_GT(dark, samples / 10) << "the gun on its stand";
         }},
        {Step::GunBought, "gun-bought",
         [&](const ScreenPicture& picture) {
             boughtGun = MainMenu::Instance() ? MainMenu::Instance()->gunNumber() : -1;
             EXPECT_GT(boughtGun, 0);
             EXPECT_TRUE(drawn("PURCHASED")) << allTexts();
             const Vector3 ok = buttonColour(picture, kSafe + "PurchasedPanel/Box/OkButton");
             EXPECT_TRUE(green(ok)) << shown(ok);
         }},
        {Step::MissionGrid, "mission-grid",
         [&](const ScreenPicture& picture) {
             EXPECT_TRUE(drawn("CHOOSE A MISSION")) << allTexts();
             const Vector3 first = buttonColour(picture, kGridButtons + "1");
             EXPECT_TRUE(blue(first)) << shown(first);
             // Mission 2 is greyed and shows its padlock: light metal with a dark rim.
             const Vector3 locked = buttonColour(picture, kGridButtons + "2");
             EXPECT_LT(brightness(locked), brightness(kBlue * 255.0f) * 0.6f);
             EXPECT_LT(locked.z - locked.x, 40) << "grey, not blue";
             const UiRect lock = rect(kGridButtons + "2/Lock");
             EXPECT_GT(shareNear(picture, lock, {232, 234, 240}, 40), 0.1f) << "the padlock";
             UiRect open = rect(kGridButtons + "1");
             open.x += open.width * 0.6f, open.width *= 0.4f;
             EXPECT_LT(shareNear(picture, open, {232, 234, 240}, 40), 0.02f)
                 << "no padlock on an open mission";
         }},
        {Step::Mission1, "mission-1-briefing",
         [&](const ScreenPicture&) {
             EXPECT_EQ(engine().activeScene()->name(), "Industrial_map");
             EXPECT_TRUE(drawn("Mission 1")) << allTexts();
         }},
        {Step::CompletionPanel, "completion-panel",
         [&](const ScreenPicture&) {
             // Won by the bot's own kills.
             EXPECT_GE(DamageRecord::playerKills(), 3);
             EXPECT_TRUE(drawn("MISSION COMPLETE")) << allTexts();
             EXPECT_TRUE(drawn("Next")) << allTexts();
         }},
        {Step::BackInTheGarage, "garage-again",
         [&](const ScreenPicture& picture) {
             // The garage opens on the gun bought and chosen, not on gun 0.
             ASSERT_NE(MainMenu::Instance(), nullptr);
             EXPECT_EQ(MainMenu::Instance()->gunNumber(), boughtGun);
             const MainMenu& menu = *MainMenu::Instance();
             ASSERT_GT(boughtGun, 0);
             EXPECT_TRUE(menu.Car[size_t(boughtGun)]->activeSelf());
             EXPECT_FALSE(menu.Car[0]->activeSelf());
             const Vector3 select = buttonColour(picture, kSafe + "Garage/SelectButton");
             EXPECT_TRUE(green(select)) << shown(select);
         }},
        {Step::Mission2Unlocked, "mission-2-unlocked",
         [&](const ScreenPicture& picture) {
             for (const char* open : {"1", "2"}) {
                 const Vector3 colour = buttonColour(picture, kGridButtons + open);
                 EXPECT_TRUE(blue(colour)) << "mission " << open << ": " << shown(colour);
             }
             EXPECT_GT(shareNear(picture, rect(kGridButtons + "3/Lock"), {232, 234, 240}, 40),
                       0.1f);
         }},
    };

    // The fight is pictured at the bot's first kill: the map, the HUD and the player's gun.
    bool fightShot = false;
    size_t next = 0;
    ScreenPicture last;
    auto checkPicture = [&](const std::string& name, const ScreenPicture& picture) {
        SCOPED_TRACE(name + " (" + where + ")");
        const Spread spread = spreadOf(picture);
        EXPECT_GE(spread.colours, 6) << "flat";
        EXPECT_GT(spread.brightnessDeviation, 8) << "flat";
        if (!last.rgba.empty()) EXPECT_GT(differenceOf(picture, last), 4) << "as before";
        last = picture;
    };
    // No simulated viewer: in a window, a full-screen ad over the menu is the bot's to close.
    long frame = 0;
    for (; frame < kMostFrames && !engine().quitRequested() && next < screens.size(); ++frame) {
        engine().runFrame();
        const Step reached = bot.frontEnd().reached();
        if (!fightShot && reached == Step::Mission1 && DamageRecord::playerKills() > 0) {
            fightShot = true;
            checkPicture("mission-1-fight", shoot("mission-1-fight"));
            SCOPED_TRACE(where);
            EXPECT_EQ(engine().activeScene()->name(), "Industrial_map");
        }
        // The splash waits until its bar has something to show.
        if (next == 0 && reached == Step::Splash && frame < kSplashFrame) continue;
        while (next < screens.size() && screens[next].step <= reached) {
            const Screen& s = screens[next++];
            if (s.step < reached) {
                ADD_FAILURE() << s.name << " was passed by frame " << frame << " unseen";
                continue;
            }
            const ScreenPicture picture = shoot(s.name);
            checkPicture(s.name, picture);
            SCOPED_TRACE(std::string(s.name) + " (" + where + ")");
            s.check(picture);
        }
    }
    EXPECT_EQ(next, screens.size())
        << "the run stopped at " << AutoplayMenu::describe(bot.frontEnd().reached()) << " after "
        << frame << " frames; pictures in " << picturesFolder();
    EXPECT_TRUE(fightShot) << "the bot killed nothing in mission 1";
}
