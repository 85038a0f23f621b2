#pragma once
// A sleeping enemy: its chaser and its chase-or-shoot switch stay off until the player comes
// within `attackDist`; then they wake for good.

#include "platform/core/behaviour.h"
#include "platform/core/transform.h"

class enemyagent;
class activaotr;

class mainactivator : public kestrel::Behaviour {
public:
    float attackDist = 5;
    kestrel::Ref<kestrel::Transform> player;
    kestrel::Ref<enemyagent> eg;
    kestrel::Ref<activaotr> ac;

    void onStart() override;
    void onFrame() override;
    static void describe(kestrel::Describe<mainactivator>& d);
};
