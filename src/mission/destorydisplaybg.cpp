/*
 * Hides the whole object, not just this behaviour, through a delayed call.
 */
#include "mission/destorydisplaybg.h"

#include "platform/core/game_object.h"

void destoryDisplayBG::onFrame() {
    schedule("destoryBG", 1);
}

void destoryDisplayBG::destoryBG() {
    gameObject().setActive(false);
}
