#pragma once
// The weapon kit's rocket: a fired body that flies straight along its facing at `speed` and
// tests each frame the stretch it is about to fly, so it cannot pass through a thin wall or a
// fast target between two frames. On the first collider it meets (triggers and the shooter's own
// colliders aside) it strikes what it met with `impactDamage` as a physical hit and then goes off
// through the GrenadeFuse on the same object: the blast around the point, the blast effect, and
// the rocket's removal. The fuse's own timer is the rocket's range: a rocket that meets nothing
// goes off in the air when it runs out.

#include <string>

#include "platform/core/behaviour.h"

namespace kestrel {

class Rocket final : public Behaviour {
public:
    float speed = 60;                  // units per second
    float impactDamage = 120;          // to what the rocket strikes, before the blast
    int mask = -1;                     // layers the rocket meets
    std::string shooterTag{"Player"};  // colliders of objects so tagged are flown through

    void onFrame() override;

    static void describe(Describe<Rocket>& d);

private:
    void strike(GameObject& struck, Vector3 point);
};

}  // namespace kestrel
