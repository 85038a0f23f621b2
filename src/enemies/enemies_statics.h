#pragma once
// The classes of src/enemies/ that keep run state (see state/run_state.h).

#include <array>

#include "enemies/damage_dealer.h"
#include "state/run_state.h"

inline constexpr std::array kEnemiesStatics = {
    RunStateClass{"DamageRecord", &DamageRecord::describeRunState},
};
