#pragma once
// A soldier that only carries a navigation agent, for the level scripts to steer.

#include "platform/core/behaviour.h"
#include "platform/navigation/nav_mesh_agent.h"

class policeai : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::NavMeshAgent> agent;  // the own agent, fetched before the first frame

    void onStart() override;

    static void describe(kestrel::Describe<policeai>& d);
};
