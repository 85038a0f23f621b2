#pragma once
// The classes of src/kits/npc/ that keep run state (see state/run_state.h).

#include <array>

#include "kits/npc/npc_player_fire.h"
#include "state/run_state.h"

inline constexpr std::array kNpcStatics = {
    RunStateClass{"NpcPlayerFire", &NpcPlayerFire::describeRunState},
};
