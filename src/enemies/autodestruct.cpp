/*
 * Runs a sequence from start that waits out `lifeCycle` and then destroys the object.
 */
#include "enemies/autodestruct.h"

#include "platform/core/engine.h"

using namespace kestrel;

void AutoDestruct::describe(Describe<AutoDestruct>& d) {
    d.field("lifeCycle", &AutoDestruct::lifeCycle).op("SelfDestroy", &AutoDestruct::SelfDestroy);
}

void AutoDestruct::onStart() {
    startSequence(SelfDestroy());
}

Sequence AutoDestruct::SelfDestroy() {
    co_await wait(lifeCycle);
    // The whole game object goes, not just this behaviour.
    engine().destroy(gameObject());
}
