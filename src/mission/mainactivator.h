#pragma once
// Wakes one sleeping enemy: its chaser (`eg`) and its chase-or-shoot switch (`ac`) are off from
// before the first frame until the player first comes within `attackDist` of this object; from
// then on they stay on.

#include "enemies/enemyagent.h"
#include "mission/activaotr.h"
#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

class mainactivator : public kestrel::Behaviour {
public:
    float attackDist = 5;                     // how near the player wakes it (the edge included)
    kestrel::Ref<kestrel::Transform> player;  // the player's node
    kestrel::Ref<enemyagent> eg;
    kestrel::Ref<activaotr> ac;

    void onStart() override;
    void onFrame() override;

    static void describe(kestrel::Describe<mainactivator>& d);

private:
    kestrel::LogOnce warned_;
};
