/*
 * Watches one player and reloads the scene once that player goes down. onFrame detects the moment,
 * restartLater waits out the delay as a sequence, and reloadScene picks the way to load.
 */
#include "mission/restart_when_down.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "player/playercontroller.h"

using namespace kestrel;

namespace {
const char* const kDownLine = "you are down";
}

void RestartWhenDown::describe(Describe<RestartWhenDown>& d) {
    d.field("player", &RestartWhenDown::player)
        .field("downText", &RestartWhenDown::downText)
        .field("delay", &RestartWhenDown::delay);
}

void RestartWhenDown::onStart() {
    // A player set in the scene wins; the search runs only when none was given.
    if (!player.get()) player = engine().findObjectOfType<playercontroller>();
    if (!player.get())
        engine().log().warning("RestartWhenDown on \"" + gameObject().name() +
                               "\": the scene has no player to watch");
}

void RestartWhenDown::onFrame() {
    playercontroller* watched = player.get();
    // down_ is never cleared, so one sequence starts however many frames the player stays down,
    // and healing during the wait does not call off the reload.
    if (down_ || !watched || !watched->isDown()) return;
    down_ = true;
    if (Text* line = downText.get()) line->text = kDownLine;
    startSequence(restartLater());
}

Sequence RestartWhenDown::restartLater() {
    co_await wait(delay);
    reloadScene();
}

void RestartWhenDown::reloadScene() {
    const Scene* scene = engine().activeScene();
    // Index 0 is a valid scene, hence the test for zero or more.
    if (scene && scene->buildIndex() >= 0) {
        engine().loadScene(scene->buildIndex());
    } else if (scene && !scene->path().empty()) {
        engine().loadScene(scene->path());
    } else {
        engine().log().warning("RestartWhenDown on \"" + gameObject().name() +
                               "\": this scene was built in code and cannot be loaded again");
    }
}
