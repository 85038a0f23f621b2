#pragma once
// A ladder volume: while the object tagged "Player" is inside this trigger, the behaviour on it
// with the climbing fields (climbladder, ladderposition, climbdirection, ladderforward) is told
// to climb along this node's up, pulled level with the ladder and facing it (against this node's
// forward, which points out from the wall the ladder stands on). Leaving the volume ends the
// climb. The fields are written by name, so any controller that declares them climbs.
//
// A controller climbs only off the ground, so a player walking into the foot of the ladder (its
// lower half) is lifted clear of the floor by a hair: the walk into it becomes the climb.

#include "platform/core/behaviour.h"

namespace kestrel {

class Ladder final : public Behaviour {
public:
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Describe<Ladder>&) {}

private:
    void liftAtTheFoot(Collider& other);
};

}  // namespace kestrel
