/*
 * Points the shared waypoint pattern at the object tagged "Player"; if none is found, playerPos
 * keeps its earlier value.
 */
#include "enemies/helibehaviour.h"

#include "platform/core/engine.h"

using namespace kestrel;

void HeliBehaviour::describe(Describe<HeliBehaviour>& d) {
    d.inherit<WaypointRaider>().op("ShootBehaviour", &HeliBehaviour::ShootBehaviour);
}

void HeliBehaviour::onStart() {
    if (GameObject* player = engine().findWithTag("Player")) playerPos = &player->transform();
    WaypointRaider::onStart();
}
