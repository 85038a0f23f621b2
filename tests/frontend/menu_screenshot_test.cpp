// The menu's screens in real pictures at 1280 x 720 and 800 x 480: kestrel plays the "MainMenu"
// scene in the test's X server with a profile of the test's own and taps the buttons where a
// headless layout of the same size puts them; each picture is checked for what the player must
// see there. With KESTREL_SHOT_DIR set, the pictures are kept in that folder.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/mainmenu.h"
#include "game/game_statics.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/profile/profile_store.h"
#include "platform/render/camera.h"
#include "platform/render/screenshot_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace screenshot_support;
using kestrel::UiRect;

struct ProfileValue {
    const char* key;
    int value;
};

struct ShotCase {
    const char* name;
    std::vector<ProfileValue> profile;
    std::vector<std::string> taps;  // buttons, under MenuCanvas/Safe/
};

const ShotCase kMain{"main", {}, {}};
const ShotCase kGarage{"garage", {{"nextlevelplay", 1}}, {}};
const ShotCase kGrid{"grid", {{"nextlevelplay", 1}, {"FPlevels", 6}}, {"Garage/SelectButton"}};
const ShotCase kShort{"short",
                      {{"Onetime", 10}, {"coins", 300}, {"nextlevelplay", 1}},
                      {"Garage/G2", "Garage/BuyButton"}};

constexpr int kFirstTap = 10, kTapEvery = 15, kFrames = 70;

// The menu as the picture's run will have it, laid out headless at the same size: where each tap
// lands, where the widgets and the gun are.
class MenuLayout {
public:
    MenuLayout(const ShotCase& shot, int width, int height) : width_(width), height_(height) {
        resetRunState();
        kestrel::EngineOptions options;
        options.echoLog = false;
        engine = std::make_unique<kestrel::Engine>(options);
        engine->makeCurrent();
        for (const ProfileValue& value : shot.profile)
            engine->profile().setInt(value.key, value.value);
        kestrel::Status opened = engine->openScene("MainMenu");
        EXPECT_TRUE(opened.ok()) << opened.message();
        engine->subsystem<kestrel::UiSystem>().setScreenSize({float(width), float(height)});
        engine->runFrames(2);
        for (const std::string& tap : shot.taps) {
            const UiRect r = rect(tap);
            taps.push_back({r.center().x, float(height) - r.center().y});
            engine->find("MenuCanvas/Safe/" + tap)->getComponent<kestrel::Button>()->click();
            engine->runFrames(2);
        }
    }
    UiRect rect(const std::string& path) const {
        kestrel::GameObject* object = engine->find("MenuCanvas/Safe/" + path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->getComponent<kestrel::RectTransform>()->screenRect() : UiRect{};
    }
    // Where the scene's camera puts a point of a scene object.
    Vector3 onScreen(const std::string& path, Vector3 offset = {0, 0, 0}) const {
        auto* camera = engine->find("Camera")->getComponent<kestrel::Camera>();
        kestrel::GameObject* object = engine->find(path);
        EXPECT_NE(object, nullptr) << path;
        return camera->worldToScreenPoint(object->transform().position() + offset, width_, height_);
    }
    // The timeline that taps the buttons, one after another.
    std::string timeline() const {
        std::string events;
        for (size_t n = 0; n < taps.size(); ++n)
            events += (n ? ", " : "") + std::string("{\"frame\": ") +
                      std::to_string(kFirstTap + kTapEvery * int(n)) + ", \"touch\": [" +
                      std::to_string(int(taps[n].x)) + ", " + std::to_string(int(taps[n].y)) +
                      "], \"frames\": 2}";
        return "{\"events\": [" + events + "]}";
    }

    std::unique_ptr<kestrel::Engine> engine;
    std::vector<kestrel::Vector2> taps;

private:
    int width_, height_;
};

Vector3 chroma(Vector3 c) {
    return c / std::max(c.x + c.y + c.z, 1e-3f);
}

// A plain button's colour at its left end, clear of its label (the canvas draws colours as set).
void expectColour(const Picture& picture, const UiRect& rect, Vector3 colour, const char* what) {
    const Vector3 seen = picture.at({rect.x + rect.width * 0.06f, rect.y + rect.height * 0.5f, 0});
    EXPECT_LT(glm::length(seen - colour * 255.0f), 12)
        << what << ": " << seen.x << " " << seen.y << " " << seen.z;
}

class MenuScreenshot : public Screenshot {
protected:
    Picture shootMenu(const ShotCase& shot, const MenuLayout& layout, int width, int height,
                      int frames = kFrames) {
        const fs::path profile = folder / (std::string(shot.name) + ".profile");
        {
            kestrel::Log quiet;
            quiet.setEcho(false);
            kestrel::ProfileStore store(quiet);
            store.open(profile.string());
            for (const ProfileValue& value : shot.profile)
                store.setInt(value.key, value.value);
            EXPECT_TRUE(store.save());
        }
        const fs::path timeline = folder / (std::string(shot.name) + ".json");
        std::ofstream(timeline) << layout.timeline();
        Picture picture = shoot(
            "MainMenu", width, height,
            "--profile '" + profile.string() + "' --input '" + timeline.string() + "'", frames);
        if (const char* keep = std::getenv("KESTREL_SHOT_DIR")) {
            std::error_code ignored;
            fs::copy_file(folder / ("shot-" + std::to_string(shots - 1) + ".png"),
                          fs::path(keep) / ("menu-" + std::string(shot.name) + "-" +
                                            std::to_string(width) + "x" + std::to_string(height) +
                                            "-" + std::to_string(frames) + ".png"),
                          fs::copy_options::overwrite_existing, ignored);
        }
        return picture;
    }
};

constexpr std::pair<int, int> kSizes[] = {{1280, 720}, {800, 480}};
const Vector3 kGood{0.2f, 0.62f, 0.3f}, kBlue{0.22f, 0.42f, 0.78f}, kBuy{0.85f, 0.6f, 0.1f};

}  // namespace

TEST_F(MenuScreenshot, TheMainScreenShowsTheWayInTheLinksAndTheBalance) {
    for (auto [width, height] : kSizes) {
        SCOPED_TRACE(width);
        MenuLayout layout(kMain, width, height);
        const Picture picture = shootMenu(kMain, layout, width, height);
        expectColour(picture, layout.rect("Main/PlayButton"), kGood, "PLAY");
        expectColour(picture, layout.rect("Main/SettingsButton"), kBlue, "SETTINGS");
        // The coin icon's gold beside the balance.
        const Vector3 coin = picture.at({layout.rect("TopBar/CoinBox/Coin").center().x,
                                         layout.rect("TopBar/CoinBox/Coin").center().y, 0});
        EXPECT_GT(coin.x, 200);
        EXPECT_GT(coin.y, 150);
        EXPECT_LT(coin.z, 120);
    }
}

TEST_F(MenuScreenshot, TheGarageShowsTheGunOnItsStandTurningAndItsSelectButton) {
    for (auto [width, height] : kSizes) {
        SCOPED_TRACE(width);
        MenuLayout layout(kGarage, width, height);
        const Picture early = shootMenu(kGarage, layout, width, height, 40);
        const Picture later = shootMenu(kGarage, layout, width, height, 130);
        expectColour(later, layout.rect("Garage/SelectButton"), kGood, "SELECT");
        // The turntable's gold under the gun.
        const Vector3 table = later.at(layout.onScreen("Stand/Turntable", {0, 0, -0.3f}));
        EXPECT_GT(table.x, table.z + 60) << "gold: " << table.x << " " << table.z;
        // The gun sits above the turntable, in the middle of the picture, dark on the sky; and it
        // turns: the region around it changes between the two pictures.
        const Vector3 gun = layout.onScreen("Stand/Guns/Car 0");
        EXPECT_NEAR(gun.x, width / 2.0f, width * 0.05f);
        EXPECT_LT(gun.y, layout.onScreen("Stand/Turntable").y);
        int dark = 0, changed = 0, samples = 0;
        const float reach = height * 0.12f;
        for (float dy = -reach / 3; dy <= reach / 3; dy += 3)
            for (float dx = -reach; dx <= reach; dx += 3) {
                const Vector3 point{gun.x + dx, gun.y + dy, 0};
                const Vector3 a = early.at(point), b = later.at(point);
                ++samples;
                dark += luminance(b) < 90;
                changed += glm::length(a - b) > 30;
            }
        EXPECT_GT(dark, samples / 20) << "the gun's dark metal";
        EXPECT_GT(changed, samples / 20) << "the gun turns";
    }
}

TEST_F(MenuScreenshot, TheGridShowsTheOpenMissionsBrightAndTheLockedOnesDim) {
    for (auto [width, height] : kSizes) {
        SCOPED_TRACE(width);
        MenuLayout layout(kGrid, width, height);
        const Picture picture = shootMenu(kGrid, layout, width, height);
        for (int mission = 1; mission <= MainMenu::kMissions; mission += 5) {
            SCOPED_TRACE(mission);
            const UiRect r =
                layout.rect("LevelSelectPanel/Grid/Mission " + std::to_string(mission));
            const Vector3 seen = picture.at({r.x + r.width * 0.1f, r.y + r.height * 0.5f, 0});
            if (mission <= 7) {
                EXPECT_LT(glm::length(seen - kBlue * 255.0f), 12) << seen.x << " " << seen.z;
            } else {
                EXPECT_LT(luminance(seen), luminance(kBlue * 255.0f) * 0.6f) << "dimmed";
                EXPECT_LT(seen.z - seen.x, 40) << "greyed, not blue";
            }
        }
    }
}

TEST_F(MenuScreenshot, TheNotEnoughCoinsPanelOffersFreeCoinsOverTheDimmedGarage) {
    for (auto [width, height] : kSizes) {
        SCOPED_TRACE(width);
        MenuLayout layout(kShort, width, height);
        const Picture picture = shootMenu(kShort, layout, width, height);
        expectColour(picture, layout.rect("InsuffCoinsPanel/Box/FreeCoinsButton"), kGood,
                     "FREE COINS");
        // The buy button under the panel shows through the dimming, darker than itself.
        const UiRect buy = layout.rect("Garage/BuyButton");
        const Vector3 seen = picture.at({buy.x + buy.width * 0.9f, buy.y + buy.height * 0.5f, 0});
        EXPECT_LT(luminance(seen), luminance(kBuy * 255.0f) * 0.6f) << seen.x;
        EXPECT_GT(chroma(seen).x, chroma(seen).z) << "still the buy button's gold";
    }
}
