#pragma once
// The classes of src/frontend/ that keep run state (see state/run_state.h).

#include <array>

#include "frontend/mainmenu.h"
#include "state/run_state.h"

inline constexpr std::array kFrontendStatics = {
    RunStateClass{"MainMenu", &MainMenu::describeRunState},
};
