#pragma once
// A health pack: when the player walks into its trigger it heals them by healthToAdd and goes;
// at full health it stays for a later visit.

#include "platform/core/behaviour.h"
#include "platform/core/transform.h"

class playercontroller;

class HealthPickup : public kestrel::Behaviour {
public:
    float healthToAdd = 25;

    void PickUpItem();

    void onStart() override;
    void onTriggerEnter(kestrel::Collider& other) override;

    static void describe(kestrel::Describe<HealthPickup>& d);

private:
    kestrel::Ref<kestrel::Transform> myTransform;
    kestrel::Ref<playercontroller> _playercontroller;
};
