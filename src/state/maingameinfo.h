#pragma once
// Run values shared by the firearm and the tenth mission of the ten-mission panel.

class RunState;

namespace GlobalInfo {

class MainGameInfo {
public:
    // In the mission with "Levelnumber" 9, the player fired while exactly 5 enemies were down.
    // Only a restart clears it.
    static bool isFired;

    // The statics above, for the reset at application start and the dump (state/run_state.h).
    static void describeRunState(RunState& state);
};

}  // namespace GlobalInfo
