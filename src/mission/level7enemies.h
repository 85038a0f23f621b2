#pragma once
// Reinforcements of the seventh mission: while exactly two enemies are down, every object of
// `EnemeiesKil` is shown, in every such frame, so one hidden meanwhile comes straight back.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class Level7Enemies : public kestrel::Behaviour {
public:
    std::vector<kestrel::Ref<kestrel::GameObject>> EnemeiesKil;  // the reinforcements

    void onFrame() override;

    static void describe(kestrel::Describe<Level7Enemies>& d);
};
