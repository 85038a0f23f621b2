#pragma once
// A control's way to another scene by name: `Open` replaces the current scene with the one
// named `scene` at the start of the next frame (the menus' entries to screens of other scenes).

#include <string>

#include "platform/core/behaviour.h"

class SceneOpener : public kestrel::Behaviour {
public:
    std::string scene;

    void Open();

    static void describe(kestrel::Describe<SceneOpener>& d) {
        d.field("scene", &SceneOpener::scene).op("Open", &SceneOpener::Open);
    }
};
