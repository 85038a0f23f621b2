#pragma once
// Switches one enemy between chasing and shooting, each frame. It shoots (agent and chaser off,
// muzzle flash shown, close-range attacker on) when a ray from this object toward the player
// meets anything and either the agent is within 12 of its goal (whatever the ray met: a wall
// between them does not stop it) or the ray met the player himself within `attackdistance`;
// otherwise it chases (agent and chaser on, attacker off, flash hidden).

#include "enemies/enemyagent.h"
#include "enemies/enemyai.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics_types.h"

class activaotr : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::NavMeshAgent> nv;  // the enemy's navigation agent
    kestrel::Ref<kestrel::Transform> goal;
    kestrel::Ref<enemyagent> eg;
    kestrel::Ref<enemyai> eai;
    int attackdistance = 0;                    // how near the player, in sight, it starts shooting
    kestrel::Ref<kestrel::GameObject> muzzle;  // the muzzle flash
    kestrel::Ref<kestrel::Transform> player;   // the player's node

    void onFrame() override;
    // True while it shoots rather than chases (by this frame's test).
    bool shooting() const { return shooting_; }

    static void describe(kestrel::Describe<activaotr>& d);

private:
    // The agent within this distance of its goal shoots whatever the ray met.
    static constexpr float kCloseRange = 12;
    void setShooting(bool shoot);

    kestrel::RaycastHit hit;
    bool shooting_ = false;
    kestrel::LogOnce warned_;
};
