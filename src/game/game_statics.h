#pragma once
// The run state of the whole game: every folder's table of classes with statics, walked in one
// order by both functions below (see state/run_state.h).

#include <string>
#include <vector>

#include "platform/app/runner.h"

// Returns every run value to its value at application start.
void resetRunState();
// Every run value, named "Class.field", for the runner's --dump.
std::vector<kestrel::RunValue> readRunState();
// Folds every run value into `hash`, as a recorded run checks them each frame.
void digestRunState(kestrel::StateHash& hash);
// Sets the run value `name` ("MainMenu.CurrentLevel") from `text`; returns why it could not,
// empty when it was set.
std::string setRunValue(const std::string& name, const std::string& text);
