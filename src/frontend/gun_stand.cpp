/*
 * Turns a node by a step scaled to frame time: 30 degrees per second over 0.02 s gives 0.6
 * degrees.
 */
#include "frontend/gun_stand.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"

void GunStand::onFrame() {
    transform().rotate(kestrel::Vector3(0, 1, 0),
                       degreesPerSecond * engine().time().unscaledDeltaTime(),
                       kestrel::Space::World);
}
