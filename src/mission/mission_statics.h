#pragma once
// The classes of src/mission/ that keep run state (see state/run_state.h), and the mission's
// counters, GameManager, which every gameplay folder counts into and so lives in src/state/.

#include <array>

#include "mission/playercontroll.h"
#include "state/gamemanager.h"
#include "state/run_state.h"

inline constexpr std::array kMissionStatics = {
    RunStateClass{"GameManager", &GameManager::describeRunState},
    RunStateClass{"PlayerControll", &PlayerControll::describeRunState},
};
