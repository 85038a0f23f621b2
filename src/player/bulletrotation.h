#pragma once
// Holds its object at a small roll that jitters with the frame time: the world rotation is
// replaced each frame, never turned further.

#include "platform/core/behaviour.h"

class bulletRotation : public kestrel::Behaviour {
public:
    void onFrame() override;

    static void describe(kestrel::Describe<bulletRotation>&) {}
};
