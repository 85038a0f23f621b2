/*
 * Casts one ray ahead per running frame until something is struck, then sends the message and sets
 * calcFlag, which ends the casting.
 */
#include "enemies/fightermissilebehaviour.h"

#include "platform/core/engine.h"
#include "platform/core/messages.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

using namespace kestrel;

void FighterMissileBehaviour::describe(Describe<FighterMissileBehaviour>& d) {
    d.field("calcFlag", &FighterMissileBehaviour::calcFlag);
}

void FighterMissileBehaviour::onFrame() {
    if (calcFlag || engine().time().timeScale() == 0) return;
    float deltaTime = engine().time().deltaTime();
    // The ray grows with the frame time: 0.02 s gives 160 units. A frame of time 0 would give no
    // length, so it gets a short fixed one.
    float lookAhead = deltaTime > 0 ? kLookAheadSpeed * deltaTime : kStillLookAhead;
    Transform& node = transform();
    RaycastHit hit;
    if (!engine().subsystem<PhysicsWorld>().raycast(node.position(), node.forward(), hit,
                                                    lookAhead))
        return;
    static const Name kReport("OnHealthCalc");
    // Nothing in the game answers it; the player's damage comes from the missile's explosion.
    sendMessage(hit.collider->gameObject(), kReport, kNoArgument, Receiver::Optional);
    calcFlag = true;
}
