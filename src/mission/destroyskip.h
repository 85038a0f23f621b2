#pragma once
// A button that removes itself when pressed (bound to its own control).

#include "platform/core/behaviour.h"

class destroySkip : public kestrel::Behaviour {
public:
    void DestroyButton();

    static void describe(kestrel::Describe<destroySkip>& d) {
        d.op("DestroyButton", &destroySkip::DestroyButton);
    }
};
