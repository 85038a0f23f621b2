#pragma once
// The classes of src/mission/ that keep run state (see state/run_state.h).

#include <array>

#include "mission/gamemanager.h"
#include "mission/playercontroll.h"
#include "state/run_state.h"

inline constexpr std::array kMissionStatics = {
    RunStateClass{"GameManager", &GameManager::describeRunState},
    RunStateClass{"PlayerControll", &PlayerControll::describeRunState},
};
