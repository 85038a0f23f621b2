/*
 * Runs a two-step chain of scheduled calls: onStart schedules PopUp, and PopUp schedules CloseB.
 * Neither object is hidden here, so both have to start hidden for the delays to show.
 */
#include "mission/buttonenable.h"

#include "state/unset_fields.h"

void ButtonEnable::describe(kestrel::Describe<ButtonEnable>& d) {
    d.field("PopUpPanel", &ButtonEnable::PopUpPanel)
        .field("CloseButton", &ButtonEnable::CloseButton)
        .op("PopUp", &ButtonEnable::PopUp)
        .op("CloseB", &ButtonEnable::CloseB);
}

void ButtonEnable::onCreate() {
    reportUnsetFields(*this, "ButtonEnable",
                      {{"PopUpPanel", bool(PopUpPanel)}, {"CloseButton", bool(CloseButton)}});
}

void ButtonEnable::onStart() {
    schedule("PopUp", 1);
}

void ButtonEnable::PopUp() {
    if (kestrel::GameObject* panel = PopUpPanel.get()) panel->setActive(true);
    // Counted from the pop-up, not from the start, so the close button comes about 7 s after
    // onStart.
    schedule("CloseB", 6);
}

void ButtonEnable::CloseB() {
    if (kestrel::GameObject* close = CloseButton.get()) close->setActive(true);
}
