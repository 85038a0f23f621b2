// The HUD's weapon buttons in the mission set-up scene: toggles, the zoom event, the stance
// images and the refills through the weapon selector.

#include "player/fpsweaponinputcontroller.h"

#include "platform/core/engine.h"
#include "platform/core/messages.h"
#include "player/weaponselector.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// Builds a weapon button controller by hand inside the set-up scene, presses its buttons by
// calling its methods, and checks its flags, the stance objects, the event and the weapon
// selector's counts. The listener only counts how often the event reaches it. The fixture wires
// the controller while its object is asleep and wakes it last, so every test starts with the
// references in place and one frame run.
class ZoomListener : public Behaviour {
public:
    int heard = 0;
    void zoomed() { ++heard; }
    static void describe(Describe<ZoomListener>& d) { d.op("zoomed", &ZoomListener::zoomed); }
};

class WeaponButtons : public EngineTest {
protected:
    void SetUp() override {
        // Registered by name before use, so the engine can find the listener's "zoomed" operation
        // when the event is raised.
        ClassRegistry::instance().add<ZoomListener>("ZoomListener");
        ASSERT_TRUE(engine->openScene("MissionSetup").ok());
        selector = engine->findObjectOfType<weaponselector>();
        sit = &engine->createObject("SitBtn");
        stand = &engine->createObject("StandBtn");
        // Starts as the opposite of the sit button, the state that matches a player who is not
        // crouched.
        stand->setActive(false);
        GameObject& listenerObject = engine->createObject("Scope");
        listener = &listenerObject.addComponent<ZoomListener>();
        GameObject& hud = engine->createObject("WeaponButtons");
        hud.setActive(false);  // fields first, then it wakes
        buttons = &hud.addComponent<FPSWeaponInputController>();
        buttons->SitBtn = Ref<GameObject>(sit);
        buttons->StandBtn = Ref<GameObject>(stand);
        // The event finds its receiver by object and operation name; the string must equal the one
        // given in describe(), or the press reaches nobody.
        Binding toScope;
        toScope.target = Ref<GameObject>(&listenerObject);
        toScope.operation = "zoomed";
        buttons->m_MyEvent.push_back(toScope);
        hud.setActive(true);
        frames(1);
    }

    weaponselector* selector = nullptr;
    GameObject* sit = nullptr;
    GameObject* stand = nullptr;
    ZoomListener* listener = nullptr;
    FPSWeaponInputController* buttons = nullptr;
};

}  // namespace

TEST_F(WeaponButtons, RegistersItselfAsTheSceneInstance) {
    EXPECT_EQ(FPSWeaponInputController::_instance, buttons);
    // Destroys the controller's whole object. The frame run afterwards lets the removal take
    // effect, and from there on the buttons pointer must not be used.
    engine->destroy(buttons->gameObject());
    frames(1);
    EXPECT_EQ(FPSWeaponInputController::_instance, nullptr);
}

TEST_F(WeaponButtons, ZoomTogglesAndRaisesTheEventEachPress) {
    // Called by name, as a HUD binding would do it, so the registered operation is tested along
    // with the method.
    callOperation(*buttons, "ZoomPressed");
    EXPECT_TRUE(buttons->isZoomPressed);
    callOperation(*buttons, "ZoomPressed");
    EXPECT_FALSE(buttons->isZoomPressed);
    // Two presses leave the flag where it began but are heard twice: switching the zoom off raises
    // the event just as switching it on does.
    EXPECT_EQ(listener->heard, 2);
}

TEST_F(WeaponButtons, FireHeldUntilReleasedOrReset) {
    buttons->FirePressed();
    EXPECT_TRUE(buttons->isFirePressed);
    buttons->FirePUnressed();
    EXPECT_FALSE(buttons->isFirePressed);
    // Both flags are set again first, so the reset has something to clear in each.
    buttons->FirePressed();
    buttons->ZoomPressed();
    buttons->ResetInput();
    EXPECT_FALSE(buttons->isFirePressed);
    EXPECT_FALSE(buttons->isZoomPressed);
}

TEST_F(WeaponButtons, CrouchSwapsTheStanceImages) {
    buttons->Crouched();
    EXPECT_TRUE(buttons->isCrouched);
    EXPECT_TRUE(stand->activeSelf());
    EXPECT_FALSE(sit->activeSelf());
    // A second press must restore both objects, which shows that the swap follows the flag in both
    // directions.
    buttons->Crouched();
    EXPECT_FALSE(buttons->isCrouched);
    EXPECT_TRUE(sit->activeSelf());
    EXPECT_FALSE(stand->activeSelf());
}

TEST_F(WeaponButtons, RefillsGoToWeaponOneAndTheGrenadeCount) {
    // Another weapon is made current on purpose: if the refill went to the weapon in hand, slot 4
    // would change and slot 1 would not.
    selector->currentWeapon = 4;
    const int activeBefore = selector->WeaponsAmmo[4];
    const int oneBefore = selector->WeaponsAmmo[1];
    buttons->PurchaseBullet();
    EXPECT_EQ(selector->WeaponsAmmo[1], oneBefore + 10);
    EXPECT_EQ(selector->WeaponsAmmo[4], activeBefore);
    const int grenades = selector->grenade;
    for (int i = 0; i < 3; ++i)
        buttons->PurchaseGernades();
    // Each press adds 10 grenades, so three presses add 30 with no upper limit met on the way.
    EXPECT_EQ(selector->grenade, grenades + 30);
}
