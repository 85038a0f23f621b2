#pragma once
// The main panel of the shop's flow: its buttons send a command name (OnButtonClick) that opens
// the shop, the exit confirmation, or a page of the store or the privacy policy. A scene may set
// PlayerPrefsFn to start every visit from a fresh profile.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class menucontroler : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> MainMenupanel;
    kestrel::Ref<kestrel::GameObject> Shop;
    kestrel::Ref<kestrel::GameObject> ExitPenal;
    // True: every key of the profile is deleted each time the object is created.
    bool PlayerPrefsFn = false;

    void onCreate() override;
    // "Play", "Shop", "Exit", "ExitNo", "ExitYes", "RateUs", "More", "Privicypolicy", matched
    // exactly; any other name does nothing.
    void OnButtonClick(std::string Click);

    static void describe(kestrel::Describe<menucontroler>& d);
};
