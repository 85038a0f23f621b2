#pragma once
// An enemy that switches between chasing and shooting: it stands and shoots when its line
// toward the player meets anything while it is within 12 units of its goal, or meets the player
// within `attackdistance`; otherwise it chases, its shooter off and its muzzle flash hidden.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_types.h"

namespace kestrel {
class NavMeshAgent;
}
class enemyagent;
class enemyai;

class activaotr : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::NavMeshAgent> nv;
    kestrel::Ref<kestrel::Transform> goal;
    kestrel::Ref<enemyagent> eg;
    kestrel::Ref<enemyai> eai;
    int attackdistance = 0;
    kestrel::Ref<kestrel::GameObject> muzzle;
    kestrel::Ref<kestrel::Transform> player;

    void onFrame() override;
    static void describe(kestrel::Describe<activaotr>& d);

private:
    bool shouldShoot();
    kestrel::RaycastHit hit;
};
