#pragma once
// The classes of src/ads/ that keep run state (see state/run_state.h).

#include <array>

#include "ads/admanager.h"
#include "state/run_state.h"

inline constexpr std::array kAdsStatics = {
    RunStateClass{"AdManager", &AdManager::describeRunState},
};
