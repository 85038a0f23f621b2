#include "mission/leveltutorialcontroller.h"

using namespace kestrel;

namespace {

void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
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
    setShown(swipePanel, false);
    schedule("openzoomPanel", 0.2f);
}

void LevelTutorialController::openzoomPanel() {
    setShown(_zoompanel, true);
}

void LevelTutorialController::hideZoomPanel() {
    setShown(_zoompanel, false);
    schedule("openfirePanel", 0.2f);
}

void LevelTutorialController::openfirePanel() {
    setShown(_firePanel, true);
}

void LevelTutorialController::hidefirePanel() {
    setShown(_firePanel, false);
}
