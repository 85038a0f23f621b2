/*
 * Extends the inherited description with ShootBehaviour, callable as an op.
 */
#include "enemies/tankbehaviour.h"

using namespace kestrel;

void TankBehaviour::describe(Describe<TankBehaviour>& d) {
    d.inherit<WaypointRaider>().op("ShootBehaviour", &TankBehaviour::ShootBehaviour);
}
