/*
 * Requests the scene named "MainMenu" from its start callback.
 */
#include "frontend/loading.h"

#include "platform/core/engine.h"

void loading::onStart() {
    engine().loadScene("MainMenu");
}
