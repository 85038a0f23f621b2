#pragma once
// Reinforcements of the ninth mission: while exactly four enemies are down, `Group2` is shown.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class Level9EnableScripts : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> Group2;  // the reinforcement group

    void onFrame() override;

    static void describe(kestrel::Describe<Level9EnableScripts>& d);
};
