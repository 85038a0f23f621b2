#pragma once
// The autoplay bot's way through the front end, as a new player goes: past the splash's bar, PLAY
// on the main screen, a gun bought in the garage and selected, mission 1 from the grid; and,
// once the completion panel's "Next" has brought it back to the garage, the gun it bought shown
// and selected again, and a look at the grid for mission 2 open. It sees the menu only through the
// UI's hit test (which buttons show, under the pointer, and whether they answer) and presses them
// with the pointer, as a finger would. Each step reached is said on the log, and the last one on
// the standard output as the run ends, so a run tells how far it got; with mission 2 unlocked the
// run has shown what it came for and ends.

#include <string>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/input/input_source.h"

namespace kestrel {
class Engine;
}  // namespace kestrel

class AutoplayMenu {
public:
    struct Seen {
        std::string name;
        kestrel::Vector2 at{0, 0};  // GUI pixels, y down
        bool answers = false;       // interactable
    };
    // How far a playthrough got, in the order a player meets the steps.
    enum class Step {
        None,
        Splash,
        MainMenu,
        Garage,
        GunBought,
        MissionGrid,
        Mission1,
        CompletionPanel,
        BackInTheGarage,
        Mission2Unlocked
    };
    static const char* describe(Step step);

    explicit AutoplayMenu(kestrel::Engine& engine);
    ~AutoplayMenu();
    AutoplayMenu(const AutoplayMenu&) = delete;
    AutoplayMenu& operator=(const AutoplayMenu&) = delete;

    // Plays this frame when the active scene is the splash or the main menu, and answers true;
    // elsewhere it only notes what it sees of the playthrough and answers false, leaving the
    // frame to the mission's player.
    bool poll(double now, kestrel::RawInput& into);
    Step reached() const { return reached_; }
    // The gun it bought in the garage; -1 while it has bought none.
    int gunBought() const { return bought_ ? gun_ : -1; }

private:
    static constexpr int kGuns = 15;
    // The buttons the hit test finds over the screen, each once.
    std::vector<Seen> look() const;
    void menu(const std::vector<Seen>& seen, kestrel::RawInput& into);
    void garage(const std::vector<Seen>& seen, const Seen* select, const Seen* buy,
                kestrel::RawInput& into);
    // True while a full-screen ad is up: its close control pressed once it shows.
    bool closeAd(kestrel::RawInput& into);
    void press(const Seen& button, kestrel::RawInput& into);
    void reach(Step step);

    kestrel::Engine& engine_;
    Step reached_ = Step::None;
    bool buying_ = false;  // BUY was pressed; its notice's OK says it went through
    bool bought_ = false;
    bool shopDone_ = false;  // nothing to buy: the garage's own guns do
    int looking_ = 1;        // the gun it looks at for sale (gun 0 is everyone's)
    int shown_ = -1;         // the gun it last showed with the gun's own button; -1: not known
    int gun_ = -1;           // the gun it bought, and selects from then on; -1: none
    bool played_ = false;    // a mission was started from the grid
    double nextLook_ = 0;
    int pressFrames_ = 0;
    kestrel::PointerState pointer_;
};
