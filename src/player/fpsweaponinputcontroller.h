#pragma once
// The HUD's weapon buttons: each operation is bound to a button in the scene. It keeps the fire,
// zoom and crouch button states for whoever reads them, swaps the sit and stand images, announces
// zoom presses through m_MyEvent, and refills cartridges and grenades. Moving, aiming and firing
// come from the input layer's buttons, not from here.
//
// It rides on the player object and is what the enemies hear (NpcPlayerFire): the player is
// firing while isFirePressed holds and for a second after each shot the player's firearm reports
// (shotFired), so a brain within hearing range turns on the player.

#include <limits>
#include <vector>

#include "kits/npc/npc_player_fire.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

class RunState;
class playercontroller;
class weaponselector;

class FPSWeaponInputController : public kestrel::Behaviour, public NpcPlayerFire {
public:
    bool isFirePressed = false;
    bool isZoomPressed = false;
    bool isCrouched = false;
    std::vector<kestrel::Binding> m_MyEvent;  // raised on every zoom press
    kestrel::Ref<kestrel::GameObject> SitBtn;
    kestrel::Ref<kestrel::GameObject> StandBtn;

    // The instance of the running scene, or none.
    static FPSWeaponInputController* _instance;

    void ZoomPressed();
    void FirePressed();
    void FirePUnressed();
    void Crouched();
    void ResetInput();
    void PurchaseBullet();
    void PurchaseGernades();

    // A shot of the player's firearm went off.
    void shotFired();
    bool playerIsFiring() const override;

    void onStart() override;
    void onDestroy() override;

    static void describe(kestrel::Describe<FPSWeaponInputController>& d);
    static void describeRunState(RunState& state);

private:
    kestrel::Ref<playercontroller> _playercontroller;  // looked up, not used
    kestrel::Ref<weaponselector> _WeaponInventery;
    float lastShot_ = -std::numeric_limits<float>::infinity();  // game time
};
