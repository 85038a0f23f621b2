/*
 * Polls the key and the effect once a frame.
 */
#include "demo/playanimonkeyup.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

using namespace kestrel;

void PlayAnimOnKeyUp::onFrame() {
    GameObject* projectile = mainProjectile.get();
    if (!projectile) return;
    if (engine().input().keyUp(Key::Space)) projectile->setActive(true);
    const ParticleSystem* effect = mainParticleSystem.get();
    // Both tests are needed: an effect can be without particles while still emitting, or hold some
    // after emission ends.
    if (effect && effect->aliveCount() == 0 && !effect->isEmitting()) projectile->setActive(false);
}
