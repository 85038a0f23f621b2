#pragma once
// The first mission's three-step tutorial, inside the overlay the mission set-up shows: the
// swipe step, then 0.2 s of game time after it is done the zoom step, then 0.2 s after that the
// fire step, then nothing. Each step's control calls the operation that ends it.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class LevelTutorialController : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> swipePanel;
    kestrel::Ref<kestrel::GameObject> _zoompanel;
    kestrel::Ref<kestrel::GameObject> _firePanel;

    void startSwiping();
    void openzoomPanel();
    void hideZoomPanel();
    void openfirePanel();
    void hidefirePanel();

    static void describe(kestrel::Describe<LevelTutorialController>& d);
};
