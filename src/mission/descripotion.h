#pragma once
// A description screen: the back key (Escape) returns to the start scene, and its control
// (`next`) goes on to the scene of build index 2.

#include "platform/core/behaviour.h"

class descripotion : public kestrel::Behaviour {
public:
    void onFrame() override;
    void next();

    static void describe(kestrel::Describe<descripotion>& d) { d.op("next", &descripotion::next); }
};
