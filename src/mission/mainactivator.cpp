/*
 * Turns two behaviours of an enemy off at the start and on once the player is near enough. The
 * distance is measured from this object, not from the enemy's own parts.
 */
#include "mission/mainactivator.h"

#include "platform/core/engine.h"

using namespace kestrel;

void mainactivator::describe(Describe<mainactivator>& d) {
    d.field("attackDist", &mainactivator::attackDist)
        .field("player", &mainactivator::player)
        .field("eg", &mainactivator::eg)
        .field("ac", &mainactivator::ac);
}

void mainactivator::onStart() {
    if (enemyagent* chaser = eg.get()) chaser->setEnabled(false);
    if (activaotr* mode = ac.get()) mode->setEnabled(false);
}

void mainactivator::onFrame() {
    const Transform* target = player.get();
    if (!target) {
        warned_.warning(engine().log(), [&] {
            return "mainactivator on \"" + gameObject().name() +
                   "\" has no player; its enemy sleeps on";
        });
        return;
    }
    // No "woken" flag is kept: with the player in range both are enabled again every frame, and
    // when he leaves this method just returns without turning them off.
    if (glm::distance(target->position(), transform().position()) > attackDist) return;
    if (enemyagent* chaser = eg.get()) chaser->setEnabled(true);
    if (activaotr* mode = ac.get()) mode->setEnabled(true);
}
