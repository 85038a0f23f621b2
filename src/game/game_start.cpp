/*
 * Asks the engine for its Settings subsystem; the result is unused.
 */
#include "game/game_start.h"

#include "frontend/settings/settings.h"
#include "platform/core/engine.h"

void startGame(kestrel::Engine& engine) {
    engine.subsystem<Settings>();
}
