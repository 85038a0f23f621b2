#pragma once
// Tests in the shipped "MainMenu" scene, loaded through the real scene loader, with scripted
// input and an ad manager that notes what the menu asks of it.

#include <string>
#include <vector>

#include "ads/admanager.h"
#include "frontend/mainmenu.h"
#include "mission/mission_scene.h"
#include "platform/core/reflection.h"
#include "platform/ui/button.h"

// Stands in for the ad networks: notes each request in order.
class MenuAds : public AdManager {
public:
    std::vector<std::string> calls;
    void ShowSequence(int sequenceId) override {
        calls.push_back("ShowSequence " + std::to_string(sequenceId));
    }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void ShowAdmobBannerRectangle() override { calls.push_back("ShowAdmobBannerRectangle"); }
    void HideAdmobBannerRectangle() override { calls.push_back("HideAdmobBannerRectangle"); }
    static void describe(kestrel::Describe<MenuAds>&) {}
};

class MenuSceneTest : public MissionSceneTest {
protected:
    static constexpr const char* kMain = "MenuCanvas/Safe/Main";
    static constexpr const char* kGarage = "MenuCanvas/Safe/Garage";
    static constexpr const char* kStand = "Stand";
    static constexpr const char* kGrid = "MenuCanvas/Safe/LevelSelectPanel";
    static constexpr const char* kSettings = "MenuCanvas/Safe/SettingPanel";
    static constexpr const char* kExit = "MenuCanvas/Safe/ExitPanel";
    static constexpr const char* kShort = "MenuCanvas/Safe/InsuffCoinsPanel";
    static constexpr const char* kBought = "MenuCanvas/Safe/PurchasedPanel";
    static constexpr const char* kError = "MenuCanvas/Safe/ErrorPanel";
    static constexpr const char* kLoading = "MenuCanvas/Safe/Loading";
    static constexpr const char* kTopBar = "MenuCanvas/Safe/TopBar";

    // Opens the menu and runs its first frame; call with ASSERT_NO_FATAL_FAILURE.
    void openMenu() {
        kestrel::Status status = engine->openScene("MainMenu");
        ASSERT_TRUE(status.ok()) << status.message();
        menu = MainMenu::Instance();
        ASSERT_NE(menu, nullptr);
        frames(1);
    }
    MenuAds& addAds() {
        kestrel::ClassRegistry::instance().add<MenuAds>("MenuAds");
        return engine->createObject("Ads").addComponent<MenuAds>();
    }
    // Clicks the button at a path, as a touch released on it does.
    void click(const std::string& path) {
        kestrel::Button* button = at(path).getComponent<kestrel::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->click();
    }
    // Which of the menu's screens are shown, in a fixed order, for comparing with a table.
    std::string screens() const {
        std::string shownNames;
        for (const char* name :
             {kMain, kGarage, kGrid, kSettings, kExit, kShort, kBought, kError, kLoading})
            if (at(name).activeInHierarchy())
                shownNames += std::string(shownNames.empty() ? "" : " ") +
                              std::string(name).substr(std::string(name).rfind('/') + 1);
        return shownNames;
    }

    MainMenu* menu = nullptr;
};
