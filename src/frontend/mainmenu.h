#pragma once
// The main-menu controller. So far it carries the run state the menu hands to the gameplay
// scene: the chosen mission, and the singleton the ad rewards reach the menu through.

#include "platform/core/behaviour.h"

class RunState;

class MainMenu : public kestrel::Behaviour {
public:
    // 0-based index of the mission chosen in the 48-mission grid; kept for the whole run, so a
    // restart replays the same mission.
    static int CurrentLevel;

    // Searches the loaded scenes for the active MainMenu on every read; none outside the menu.
    static MainMenu* Instance();

    // Pays a rewarded video watched for coins (the ad manager calls it): "coins" + 1000.
    void RewardCoins();

    static void describe(kestrel::Describe<MainMenu>&) {}
    // The statics above, for the reset at application start and the dump (state/run_state.h).
    static void describeRunState(RunState& state);

private:
    static MainMenu* instance;
};
