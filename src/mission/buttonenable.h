#pragma once
// A pop-up that appears a second after its object starts and whose close button comes only six
// seconds later, so the player reads it before dismissing it. Both delays are game time.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class ButtonEnable : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> PopUpPanel;
    kestrel::Ref<kestrel::GameObject> CloseButton;

    void onCreate() override;
    void onStart() override;
    void PopUp();
    void CloseB();

    static void describe(kestrel::Describe<ButtonEnable>& d);
};
