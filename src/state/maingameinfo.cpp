/*
 * Defines the shared fired flag and lists it for run-state walks.
 */
#include "state/maingameinfo.h"

#include "state/run_state.h"

bool GlobalInfo::MainGameInfo::isFired = false;

void GlobalInfo::MainGameInfo::describeRunState(RunState& state) {
    state.value("isFired", isFired, false);
}
