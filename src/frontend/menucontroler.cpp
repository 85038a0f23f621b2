/*
 * Answers button commands by switching between the main, shop and exit panels, quitting, or
 * opening an outside page. The object first saves the profile, wiped beforehand if the scene asks
 * for it, and from then on each click is handled on its own. The active panels are the only record
 * of where the player is.
 */
#include "frontend/menucontroler.h"

#include "frontend/panels.h"
#include "platform/core/engine.h"
#include "platform/profile/profile_store.h"
#include "platform/window/application.h"

using namespace kestrel;
using frontend::show;

namespace {
// The game's page and the developer's page in the store application, and the privacy policy.
constexpr const char* kGamePage = "market://details?id=com.kestrel.shooter";
constexpr const char* kDeveloperPage = "market://search?q=pub:Kestrel+Games";
constexpr const char* kPrivacyPolicy = "https://kestrel-games.example/privacy/shop.html";
}  // namespace

void menucontroler::describe(Describe<menucontroler>& d) {
    d.field("MainMenupanel", &menucontroler::MainMenupanel)
        .field("Shop", &menucontroler::Shop)
        .field("ExitPenal", &menucontroler::ExitPenal)
        .field("PlayerPrefsFn", &menucontroler::PlayerPrefsFn)
        .op("OnButtonClick", &menucontroler::OnButtonClick);
}

void menucontroler::onCreate() {
    ProfileStore& profile = engine().profile();
    // The wipe comes before the save, so the emptied profile is what gets written. With the flag
    // false the save still runs, on the values as they stand.
    if (PlayerPrefsFn) profile.deleteAll();
    // A failed save logs its own error line and keeps every value in memory.
    (void)profile.save();
}

void menucontroler::OnButtonClick(std::string Click) {
    // Both names take the same path: "Play" opens the shop panel and starts no scene.
    if (Click == "Play" || Click == "Shop") {
        show(MainMenupanel, false);
        show(Shop, true);
    } else if (Click == "Exit") {
        show(MainMenupanel, false);
        show(ExitPenal, true);
    } else if (Click == "ExitNo") {
        // Reverses the two steps of "Exit"; the shop panel is left as it was.
        show(MainMenupanel, true);
        show(ExitPenal, false);
    } else if (Click == "ExitYes") {
        engine().quit();
    } else if (Click == "RateUs") {
        engine().subsystem<Application>().openAddress(kGamePage);
    } else if (Click == "More") {
        engine().log().info("more");
        engine().subsystem<Application>().openAddress(kDeveloperPage);
    } else if (Click == "Privicypolicy") {
        engine().subsystem<Application>().openAddress(kPrivacyPolicy);
    }
}
