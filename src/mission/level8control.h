#pragma once
// Reinforcements of the eighth mission: the fourth kill releases the group `Enemies`, once for
// the life of this object (a restart reloads the scene and arms it again).

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class level8Control : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> Enemies;  // the reinforcement group

    void onFrame() override;

    static void describe(kestrel::Describe<level8Control>& d);

private:
    bool kill = true;  // the group has not been released yet
};
