#pragma once
// A pass-through scene: it goes straight on to the menu, before its first frame.

#include "platform/core/behaviour.h"

class loading : public kestrel::Behaviour {
public:
    void onStart() override;

    static void describe(kestrel::Describe<loading>&) {}
};
