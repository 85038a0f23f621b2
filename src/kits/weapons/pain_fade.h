#pragma once
// A full-screen flash for taking hits: the image on this object jumps to a colour and fades to
// transparent over the given seconds. The player controller shows the image and starts the fade.

#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"

namespace kestrel {

class PainFade final : public Behaviour {
public:
    // Restarts the flash: the image takes `color` and its alpha falls to 0 over `seconds`.
    void startFade(Color color, float seconds);
    Sequence fadeIn(Color color, float seconds);

    static void describe(Describe<PainFade>& d);

private:
    SequenceId running_ = 0;  // 0: none
};

}  // namespace kestrel
