/*
 * Steps through three panels, driven by calls from outside and by its own delayed ones.
 * startSwiping and hideZoomPanel each close a panel and schedule the opening of the next;
 * hidefirePanel ends the chain. No step checks that the one before it has run, so the order rests
 * on the callers.
 */
#include "mission/leveltutorialcontroller.h"

using namespace kestrel;

namespace {
// The pause between one step and the next, in game seconds.
constexpr float kStepGap = 0.2f;

void show(const Ref<GameObject>& panel, bool shown) {
    if (GameObject* object = panel.get()) object->setActive(shown);
}
}  // namespace

void LevelTutorialController::describe(Describe<LevelTutorialController>& d) {
    d.field("swipePanel", &LevelTutorialController::swipePanel)
        .field("_zoompanel", &LevelTutorialController::_zoompanel)
        .field("_firePanel", &LevelTutorialController::_firePanel)
        .op("startSwiping", &LevelTutorialController::startSwiping)
        .op("openzoomPanel", &LevelTutorialController::openzoomPanel)
        .op("hideZoomPanel", &LevelTutorialController::hideZoomPanel)
        .op("openfirePanel", &LevelTutorialController::openfirePanel)
        .op("hidefirePanel", &LevelTutorialController::hidefirePanel);
}

void LevelTutorialController::startSwiping() {
    // `swipePanel` is only ever hidden by this class, so it has to be visible already when its
    // step begins.
    show(swipePanel, false);
    schedule("openzoomPanel", kStepGap);
}

void LevelTutorialController::openzoomPanel() {
    show(_zoompanel, true);
}

void LevelTutorialController::hideZoomPanel() {
    show(_zoompanel, false);
    // The string has to match an operation named in describe.
    schedule("openfirePanel", kStepGap);
}

void LevelTutorialController::openfirePanel() {
    show(_firePanel, true);
}

void LevelTutorialController::hidefirePanel() {
    show(_firePanel, false);
}
