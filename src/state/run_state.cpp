#include "state/run_state.h"

void RunState::walk(std::span<const RunStateClass> classes) {
    for (const RunStateClass& runClass : classes) {
        className_ = runClass.name;
        runClass.describe(*this);
    }
}
