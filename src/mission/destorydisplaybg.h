#pragma once
// An overlay that hides itself about a second after it is shown. Each frame it is shown asks for
// one more hide a second later, so it goes a second after it first shows, whatever else happens.

#include "platform/core/behaviour.h"

class destoryDisplayBG : public kestrel::Behaviour {
public:
    void onFrame() override;
    void destoryBG();

    static void describe(kestrel::Describe<destoryDisplayBG>& d) {
        d.op("destoryBG", &destoryDisplayBG::destoryBG);
    }
};
