/*
 * Holds the chosen style and its parameters; nothing is remembered between contacts, so a change
 * to a field applies from the next hit.
 */
#pragma once
// Shows the hits of enemy projectiles on this object through its HPScript, in one of five
// display styles.

#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"

// A new style needs a value here, a name in enumNames and a case in onContact: that switch has no
// default, so an unhandled value would show nothing.
enum class EnumChangeHPType : int {
    Normal = 0,
    CustomColor = 1,
    CustomForce = 2,
    CustomColorandForce = 3,
    CustomText = 4
};
inline kestrel::EnumNames<EnumChangeHPType> enumNames(EnumChangeHPType) {
    return {{"Normal", EnumChangeHPType::Normal},
            {"CustomColor", EnumChangeHPType::CustomColor},
            {"CustomForce", EnumChangeHPType::CustomForce},
            {"CustomColorandForce", EnumChangeHPType::CustomColorandForce},
            {"CustomText", EnumChangeHPType::CustomText}};
}

class PlayerCollisionScript : public kestrel::Behaviour {
public:
    EnumChangeHPType ChangeHPType = EnumChangeHPType::Normal;
    kestrel::Color CustomColor{0, 0, 0, 0};
    kestrel::Vector3 CustomForce{0, 0, 0};
    float CustomForceScatter = 0;

    void onContact(const kestrel::Contact& contact) override;

    static void describe(kestrel::Describe<PlayerCollisionScript>& d);
};
