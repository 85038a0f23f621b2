#pragma once
// Marks on the four-button chooser, each hidden while its progress key ("level1" to "level3")
// holds 1; the keys are read again every frame.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class levelselection : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> Level2, Level3, Level4;

    void onFrame() override;

    static void describe(kestrel::Describe<levelselection>& d) {
        d.field("Level2", &levelselection::Level2)
            .field("Level3", &levelselection::Level3)
            .field("Level4", &levelselection::Level4);
    }
};
