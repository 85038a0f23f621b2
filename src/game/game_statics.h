#pragma once
// The run state of the whole game: every folder's table of classes with statics, walked in one
// order by both functions below (see state/run_state.h).

#include <vector>

#include "platform/app/runner.h"

// Returns every run value to its value at application start.
void resetRunState();
// Every run value, named "Class.field", for the runner's --dump.
std::vector<kestrel::RunValue> readRunState();
