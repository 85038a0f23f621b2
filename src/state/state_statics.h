#pragma once
// The classes of src/state/ that keep run state (see state/run_state.h).

#include <array>

#include "state/maingameinfo.h"
#include "state/run_state.h"

inline constexpr std::array kStateStatics = {
    RunStateClass{"MainGameInfo", &GlobalInfo::MainGameInfo::describeRunState},
};
