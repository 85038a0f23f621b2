/*
 * Defines the shared fire flag and lists it as run state.
 */
#include "kits/npc/npc_player_fire.h"

#include "state/run_state.h"

bool NpcPlayerFire::isFirePressed = false;

void NpcPlayerFire::describeRunState(RunState& state) {
    state.value("isFirePressed", isFirePressed, false);
}
