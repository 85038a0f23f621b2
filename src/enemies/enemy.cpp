/*
 * Requests the idle clip once at start; nothing runs per frame.
 */
#include "enemies/enemy.h"

#include "enemies/soldier_animation.h"

using namespace kestrel;

void enemy::describe(Describe<enemy>& d) {
    d.field("idle", &enemy::idle);
}

void enemy::onStart() {
    playNamedClip(gameObject(), idle);
}
