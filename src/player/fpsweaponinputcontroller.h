#pragma once
// The HUD's weapon buttons: each operation is bound to a button in the scene. It keeps the fire,
// zoom and crouch button states for whoever reads them (enemies read isFirePressed), swaps the
// sit and stand images, announces zoom presses through m_MyEvent, and refills cartridges and
// grenades. Moving, aiming and firing come from the input layer's buttons, not from here.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

class RunState;
class playercontroller;
class weaponselector;

class FPSWeaponInputController : public kestrel::Behaviour {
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

    void onStart() override;
    void onDestroy() override;

    static void describe(kestrel::Describe<FPSWeaponInputController>& d);
    static void describeRunState(RunState& state);

private:
    playercontroller* _playercontroller = nullptr;  // looked up, not used
    weaponselector* _WeaponInventery = nullptr;
};
