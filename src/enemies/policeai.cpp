/*
 * Takes the NavMeshAgent from its own object at start, replacing any value the field held before.
 */
#include "enemies/policeai.h"

#include "platform/core/game_object.h"

using namespace kestrel;

void policeai::describe(Describe<policeai>& d) {
    d.field("agent", &policeai::agent);
}

void policeai::onStart() {
    agent = gameObject().getComponent<NavMeshAgent>();
}
