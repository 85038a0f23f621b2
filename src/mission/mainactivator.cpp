#include "mission/mainactivator.h"

#include "enemies/enemyagent.h"
#include "mission/activaotr.h"
#include "platform/core/math.h"

using namespace kestrel;

void mainactivator::describe(Describe<mainactivator>& d) {
    d.field("attackDist", &mainactivator::attackDist)
        .field("player", &mainactivator::player)
        .field("eg", &mainactivator::eg)
        .field("ac", &mainactivator::ac);
}

void mainactivator::onStart() {
    if (enemyagent* chaser = eg.get()) chaser->setEnabled(false);
    if (activaotr* switcher = ac.get()) switcher->setEnabled(false);
}

void mainactivator::onFrame() {
    Transform* target = player.get();
    if (!target || glm::distance(target->position(), transform().position()) > attackDist) return;
    if (enemyagent* chaser = eg.get()) chaser->setEnabled(true);
    if (activaotr* switcher = ac.get()) switcher->setEnabled(true);
}
