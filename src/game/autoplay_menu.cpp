#include "game/autoplay_menu.h"

#include <algorithm>
#include <cstdio>

#include "platform/adsdk/ad_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

using namespace kestrel;

namespace {

// The scenes the front end is made of, and the one every mission of the grid plays in.
constexpr const char* kSplashScene = "Splash";
constexpr const char* kMenuScene = "MainMenu";
constexpr const char* kGameplayScene = "Industrial_map";
// Seconds between two looks over the screen: a press has shown its screen by then.
constexpr double kLookEvery = 0.5;
// The grid the look asks the UI's hit test on, in GUI pixels, and how long a press holds.
constexpr float kScanStep = 24;
constexpr int kPressFrames = 3;

const AutoplayMenu::Seen* find(const std::vector<AutoplayMenu::Seen>& seen,
                               const std::string& name) {
    for (const auto& button : seen)
        if (button.name == name) return &button;
    return nullptr;
}

}  // namespace

const char* AutoplayMenu::describe(Step step) {
    switch (step) {
        case Step::None:
            return "nothing yet";
        case Step::Splash:
            return "the splash";
        case Step::MainMenu:
            return "the main menu";
        case Step::Garage:
            return "the garage";
        case Step::GunBought:
            return "a gun bought";
        case Step::MissionGrid:
            return "the mission grid";
        case Step::Mission1:
            return "mission 1";
        case Step::CompletionPanel:
            return "mission 1's completion panel";
        case Step::BackInTheGarage:
            return "the garage again";
        case Step::Mission2Unlocked:
            return "mission 2 unlocked";
    }
    return "?";
}

AutoplayMenu::AutoplayMenu(Engine& engine) : engine_(engine) {}

// A run that went through the front end ends by saying how far it got, after the runner's own
// summary, where whoever started the run reads it.
AutoplayMenu::~AutoplayMenu() {
    if (reached_ == Step::None || !engine_.options().echoLog) return;
    std::printf("playthrough: reached %s (%ld frames, %.1f s of game time)\n", describe(reached_),
                engine_.time().frameCount(), engine_.time().unscaledTimeAsDouble());
    std::fflush(stdout);
}

bool AutoplayMenu::poll(double now, RawInput& into) {
    const Scene* scene = engine_.activeScene();
    const std::string name = scene ? scene->name() : std::string();
    const bool front = name == kSplashScene || name == kMenuScene;
    if (front && pressFrames_ > 0) {
        --pressFrames_;
        pointer_.pressed = pressFrames_ > 0;
        into.setPointer(pointer_);
        return true;
    }
    if (name == kSplashScene) reach(Step::Splash);
    if (name == kGameplayScene && played_) reach(Step::Mission1);
    // The menu, loaded again, shows whichever gun it opens on.
    if (!front) shown_ = -1;
    if (now < nextLook_) return front;
    nextLook_ = now + kLookEvery;
    // A full-screen ad over the menu takes every touch: once its close control shows, it is
    // closed as a player closes it (a simulated viewer may have closed it first).
    if (front && closeAd(into)) return true;
    const std::vector<Seen> seen = look();
    if (name == kMenuScene) menu(seen, into);
    // The completion panel's "Next" is the mission's player's to press; the playthrough only
    // notes that it showed.
    if (name == kGameplayScene && reached_ == Step::Mission1 && find(seen, "Next"))
        reach(Step::CompletionPanel);
    return front;
}

std::vector<AutoplayMenu::Seen> AutoplayMenu::look() const {
    std::vector<Seen> seen;
    auto* ui = engine_.findSubsystem<UiSystem>();
    if (!ui) return seen;
    const Vector2 screen = ui->screenSize();
    std::vector<const Button*> found;
    for (float y = kScanStep / 2; y < screen.y; y += kScanStep)
        for (float x = kScanStep / 2; x < screen.x; x += kScanStep) {
            const auto* button = dynamic_cast<const Button*>(ui->topmostAt({x, y}));
            if (!button || std::find(found.begin(), found.end(), button) != found.end()) continue;
            found.push_back(button);
            seen.push_back({button->gameObject().name(), {x, y}, button->interactable});
        }
    return seen;
}

void AutoplayMenu::menu(const std::vector<Seen>& seen, RawInput& into) {
    reach(Step::MainMenu);
    // A notice over the garage first: the purchase's OK, or the skip past the offer of coins
    // when the balance does not reach (then the garage's own guns have to do).
    if (const Seen* ok = find(seen, "OkButton"); ok && ok->answers) {
        if (buying_) bought_ = true, reach(Step::GunBought);
        buying_ = false;
        return press(*ok, into);
    }
    if (const Seen* skip = find(seen, "SkipButton"); skip && skip->answers) {
        buying_ = false, shopDone_ = true, gun_ = -1;
        return press(*skip, into);
    }
    if (const Seen* first = find(seen, "Mission 1")) {
        if (!played_) {
            reach(Step::MissionGrid);
            if (first->answers) played_ = true, press(*first, into);
            return;
        }
        if (const Seen* second = find(seen, "Mission 2"); second && second->answers) {
            reach(Step::Mission2Unlocked);
            engine_.quit();
        }
        return;
    }
    const Seen* select = find(seen, "SelectButton");
    const Seen* buy = find(seen, "BuyButton");
    if (select || buy) return garage(seen, select, buy, into);
    if (const Seen* play = find(seen, "PlayButton"); play && play->answers) press(*play, into);
}

// The first time, it looks at the guns one by one with their own buttons and buys the first one
// for sale; then, and every time after, it shows the gun it bought (or the first gun, when none
// was for sale) and selects it.
void AutoplayMenu::garage(const std::vector<Seen>& seen, const Seen* select, const Seen* buy,
                          RawInput& into) {
    reach(played_ ? Step::BackInTheGarage : Step::Garage);
    const bool shopping = !played_ && !bought_ && !shopDone_;
    if (shopping && shown_ == looking_) {
        if (buy && buy->answers) {
            buying_ = true, gun_ = looking_;
            return press(*buy, into);
        }
        ++looking_;  // owned already
    }
    if (shopping && looking_ >= kGuns) shopDone_ = true;
    const int wanted = shopping && !shopDone_ ? looking_ : std::max(gun_, 0);
    if (shown_ != wanted) {
        const Seen* pick = find(seen, "G" + std::to_string(wanted + 1));
        if (!pick || !pick->answers) return;
        shown_ = wanted;
        return press(*pick, into);
    }
    if (select && select->answers) press(*select, into);
}

bool AutoplayMenu::closeAd(RawInput& into) {
    const auto* ads = engine_.findSubsystem<AdSdk>();
    if (!ads || !ads->fullScreenShowing()) return false;
    for (const AdOnScreen& ad : ads->onScreen())
        if (ad.closable) {
            press({"ad close", ad.closeControl.center(), true}, into);
            return true;
        }
    return true;  // its close control is not there yet: wait
}

void AutoplayMenu::press(const Seen& button, RawInput& into) {
    auto* ui = engine_.findSubsystem<UiSystem>();
    if (!ui) return;
    // The pointer reports bottom-left pixels; the hit test took GUI pixels, y down.
    pointer_ = PointerState{true, button.at.x, ui->screenSize().y - button.at.y, true};
    pressFrames_ = kPressFrames;
    into.setPointer(pointer_);
}

void AutoplayMenu::reach(Step step) {
    if (step <= reached_) return;
    reached_ = step;
    engine_.log().info(std::string("playthrough: reached ") + describe(step) + " at frame " +
                       formatInt(engine_.time().frameCount()));
}
