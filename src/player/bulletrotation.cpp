/*
 * Writes a roll of 180 times the frame time: 3 at 1/60 s.
 */
#include "player/bulletrotation.h"

#include "platform/core/engine.h"
#include "platform/core/math.h"

using namespace kestrel;

void bulletRotation::onFrame() {
    transform().setRotation(math::fromEuler(0, 0, engine().time().deltaTime() * 180));
}
