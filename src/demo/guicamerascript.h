#pragma once
// The camera switcher, at the top right: two arrow buttons step the camera rig to the previous
// or next of its views, wrapping round at either end; the rig then glides there.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "player/camerascript.h"

class GUICameraScript : public kestrel::Behaviour {
public:
    kestrel::Ref<CameraScript> CS;

    void onGui() override;

    static void describe(kestrel::Describe<GUICameraScript>& d) {
        d.field("CS", &GUICameraScript::CS);
    }
};
