#include "frontend/scene_opener.h"

#include "platform/core/engine.h"

// A name missing from the scene list is refused by the engine with one error line naming it.
void SceneOpener::Open() {
    engine().loadScene(scene);
}
