// How the autoplay bot gets past the panels: it looks over the screen through the UI's hit test
// for a button a player would press to get on, and presses it with the pointer.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "game/autoplay_bot.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

using namespace kestrel;

namespace {

// The buttons a player presses to get on, by the first word of their names: the briefing's start,
// a tutorial step's OK, the skip past the celebration, the completion's next, and the continue
// offer's watch (never pause, home, restart or decline: a restart would play the mission again
// from its start, hiding how it went).
constexpr std::array kPanelButtons = {"start", "ok", "skip", "next", "watch", "continue"};
// Pressed when a button above was pressed this often and stayed (an offer nobody can pay for).
constexpr std::array kFallbackButtons = {"decline"};
constexpr int kPressesBeforeGivingUp = 3;
// The grid the panel scan asks the UI's hit test on, in GUI pixels.
constexpr float kScanStep = 24;
constexpr int kPressFrames = 3;

// A button whose name starts with one of the words, in any case ("StartButton" is a start,
// "Restart" is not).
template <class Words>
bool namedBy(const std::string& name, const Words& words) {
    std::string lower(name);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return lower.rfind(word, 0) == 0; });
}

}  // namespace

bool AutoplayBot::pressPanelButton(double now, RawInput& into) {
    if (pressFrames_ > 0) {
        --pressFrames_;
        pointer_.pressed = pressFrames_ > 0;
        into.setPointer(pointer_);
        return true;
    }
    if (now < nextPanelScan_) return false;
    nextPanelScan_ = now + settings_.panelScanEvery;
    auto* ui = engine_.findSubsystem<UiSystem>();
    if (!ui) return false;
    const Vector2 screen = ui->screenSize();
    Button* chosen = nullptr;
    bool chosenPreferred = false;
    Vector2 at{0, 0};
    for (float y = kScanStep / 2; y < screen.y; y += kScanStep)
        for (float x = kScanStep / 2; x < screen.x; x += kScanStep) {
            auto* button = dynamic_cast<Button*>(ui->topmostAt({x, y}));
            if (!button || !button->interactable || button == chosen) continue;
            const std::string& name = button->gameObject().name();
            const bool preferred =
                namedBy(name, kPanelButtons) && pressCount(*button) < kPressesBeforeGivingUp;
            if (!preferred && !(namedBy(name, kFallbackButtons) && !chosen)) continue;
            if (chosen && (chosenPreferred || !preferred)) continue;
            chosen = button, chosenPreferred = preferred, at = {x, y};
        }
    if (!chosen) return false;
    ++pressCount(*chosen);
    // The pointer reports bottom-left pixels; the hit test took GUI pixels, y down.
    pointer_ = PointerState{true, at.x, screen.y - at.y, true};
    pressFrames_ = kPressFrames;
    into.setPointer(pointer_);
    return true;
}

int& AutoplayBot::pressCount(const Button& button) {
    for (auto& [pressed, count] : presses_)
        if (pressed.get() == &button) return count;
    presses_.emplace_back(Ref<Button>(const_cast<Button*>(&button)), 0);
    return presses_.back().second;
}
