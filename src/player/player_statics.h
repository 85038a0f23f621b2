#pragma once
// The classes of src/player/ that keep run state (see state/run_state.h).

#include <array>

#include "player/fpsweaponinputcontroller.h"
#include "state/run_state.h"

inline constexpr std::array kPlayerStatics = {
    RunStateClass{"FPSWeaponInputController", &FPSWeaponInputController::describeRunState},
};
