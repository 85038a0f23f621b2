#pragma once
// The controller of a running mission, one per gameplay scene. So far it carries what the player
// reaches it by: the singleton, and the continue offer a nearly dead player opens without
// pausing the mission.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class RunState;

class PlayerControll : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> ExtraHealthPenal;  // the continue offer: health for a video

    // Searches the loaded scenes for the active PlayerControll on every read; none outside a
    // gameplay scene.
    static PlayerControll* Instance();

    // Called by the player controller every frame while the player has 10 hit points or less:
    // shows the continue offer, leaving the time scale as it is.
    void XHealthReward();

    static void describe(kestrel::Describe<PlayerControll>& d);
    // The cache behind Instance, for the reset at application start (state/run_state.h).
    static void describeRunState(RunState& state);

private:
    static PlayerControll* instance;
};
