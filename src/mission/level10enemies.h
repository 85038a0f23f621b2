#pragma once
// The tenth mission: while exactly five enemies are down, `Group2` is shown; and the first time
// the player fires with five down in the mission whose "Levelnumber" is 9, a hint panel tells
// him to switch guns, with the switch button beside it. The hint shows once for the life of this
// object; its close control hides it (hidpenal).

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class level10Enemies : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> KnifeGunPenal;  // the gun-hint panel
    kestrel::Ref<kestrel::GameObject> Switchbutn;     // the weapon-switch button
    kestrel::Ref<kestrel::GameObject> Group2;         // the reinforcement group

    void onFrame() override;
    // Bound to the hint panel's close control.
    void hidpenal();

    static void describe(kestrel::Describe<level10Enemies>& d);

private:
    bool hidepenal = true;  // the hint has not been shown yet
};
