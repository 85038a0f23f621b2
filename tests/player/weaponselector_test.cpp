// The weapon selector in the shipped mission scene: the chosen gun appears half a second in,
// "CycleWeapons" toggles with weapon 15 no faster than the select interval, the negative axis
// steps back, climbing hides the weapon, and refills reach the active weapon.

#include "player/weaponselector.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/headless_audio.h"
#include "platform/core/messages.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/profile/profile_store.h"
#include "player/playercontroller.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// Stands in for a weapon's behaviours: records the selector's messages.
class WeaponProbe : public Behaviour {
public:
    std::vector<std::string> heard;
    void doRetract() { heard.push_back("doRetract"); }
    void doNormal() { heard.push_back("doNormal"); }
    void pickAmmo(int reserve) { heard.push_back("pickAmmo " + std::to_string(reserve)); }
    static void describe(Describe<WeaponProbe>& d) {
        d.op("doRetract", &WeaponProbe::doRetract)
            .op("doNormal", &WeaponProbe::doNormal)
            .op("pickAmmo", &WeaponProbe::pickAmmo);
    }
};

class WeaponSelector : public EngineTest {
protected:
    // Loads the scene with "Gunslteded" = chosen and the scripted input; frames run afterwards.
    void load(int chosen) {
        engine->profile().setInt("Gunslteded", chosen);
        auto input = std::make_unique<ScriptedInput>();
        script = input.get();
        engine->input().addSource(std::move(input));
        ASSERT_TRUE(engine->openScene("MissionSetup").ok());
        selector = engine->findObjectOfType<weaponselector>();
        ASSERT_NE(selector, nullptr);
        for (auto& weapon : selector->Weapons)
            probes.push_back(&weapon->gameObject().addComponent<WeaponProbe>());
    }
    std::vector<int> shown() const {
        std::vector<int> active;
        for (size_t i = 0; i < selector->Weapons.size(); ++i)
            if (selector->Weapons[i]->gameObject().activeSelf()) active.push_back(int(i));
        return active;
    }
    // Presses "CycleWeapons" on the next frame and runs it.
    void press() {
        script->press(ScriptedInput::At::frame(engine->time().frameCount() + 1), "CycleWeapons");
        frames(1);
    }
    void stepBack() {
        script->axis(ScriptedInput::At::frame(engine->time().frameCount() + 1), "CycleWeapons", -1);
        frames(1);
    }
    void seconds(double s) { engine->runSeconds(s); }

    ScriptedInput* script = nullptr;
    weaponselector* selector = nullptr;
    std::vector<WeaponProbe*> probes;
};

using Shown = std::vector<int>;

}  // namespace

TEST_F(WeaponSelector, FreshProfileShowsWeaponZeroHalfASecondIn) {
    engine->profile().deleteAll();
    load(0);
    EXPECT_EQ(shown(), Shown{}) << "every weapon hidden at creation";
    frames(30);
    EXPECT_EQ(shown(), Shown{});
    frames(1);
    EXPECT_EQ(shown(), Shown{0});
    EXPECT_EQ(probes[0]->heard, std::vector<std::string>{"doNormal"});
}

TEST_F(WeaponSelector, CycleTogglesWithWeaponFifteenAtTheSelectInterval) {
    load(4);
    seconds(2.1);  // past the first accepted moment (game time 2)
    EXPECT_EQ(shown(), Shown{4});
    press();
    EXPECT_EQ(selector->currentWeapon, 15);
    EXPECT_EQ(headlessAudio(*engine).history().back().clip, "switch");
    seconds(0.5);
    EXPECT_EQ(shown(), Shown{15});
    EXPECT_EQ(probes[4]->heard, (std::vector<std::string>{"doNormal", "doRetract"}));

    seconds(0.5);  // one second after the press: ignored, and the toggle stays
    press();
    EXPECT_EQ(selector->currentWeapon, 15);
    seconds(1.1);
    press();
    EXPECT_EQ(selector->currentWeapon, 4);
    seconds(2.1);
    press();
    EXPECT_EQ(selector->currentWeapon, 15);
}

TEST_F(WeaponSelector, PressDuringAReloadIsIgnored) {
    load(2);
    seconds(2.1);
    selector->canswitch = false;
    press();
    EXPECT_EQ(selector->currentWeapon, 2);
    selector->canswitch = true;
    frames(1);  // release, so the next press is a new one
    press();
    EXPECT_EQ(selector->currentWeapon, 15) << "the ignored press did not flip the toggle";
}

TEST_F(WeaponSelector, NegativeAxisStepsBackAndWrapsFromWeaponZero) {
    struct Case {
        int from, to;
    };
    for (Case c : {Case{0, 15}, {4, 3}}) {
        SCOPED_TRACE(c.from);
        probes.clear();
        load(c.from);
        seconds(2.1);
        stepBack();
        EXPECT_EQ(selector->currentWeapon, c.to);
        seconds(0.5);
        EXPECT_EQ(shown(), Shown{c.to});
    }
}

TEST_F(WeaponSelector, ClimbingHidesTheWeaponAndShowsItAgain) {
    load(1);
    seconds(1);
    // The flag is set by hand here; the player's controller, which sets it from the ladder, is off.
    selector->gameObject().getComponent<playercontroller>()->setEnabled(false);
    selector->hideweapons = true;
    frames(1);
    EXPECT_EQ(probes[1]->heard.back(), "doRetract");
    seconds(0.2);
    EXPECT_EQ(shown(), Shown{});
    selector->hideweapons = false;
    seconds(0.2);
    EXPECT_EQ(shown(), Shown{1});
    EXPECT_EQ(probes[1]->heard.back(), "doNormal");
}

TEST_F(WeaponSelector, RefillsReachTheActiveWeaponOnly) {
    load(1);
    seconds(1);
    int before = selector->WeaponsAmmo[1];
    selector->PickAmmo(1, 10);
    EXPECT_EQ(selector->WeaponsAmmo[1], before + 10);
    EXPECT_EQ(probes[1]->heard.back(), "pickAmmo " + std::to_string(before + 10));
    probes[2]->heard.clear();
    int other = selector->WeaponsAmmo[2];
    selector->PickAmmo(2, 10);
    EXPECT_EQ(selector->WeaponsAmmo[2], other + 10);
    EXPECT_TRUE(probes[2]->heard.empty());
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

TEST_F(WeaponSelector, AmmoTextFollowsTheClipAndHidesForWeaponsWithoutAmmunition) {
    load(1);
    Text* text = engine->find("Player/PlayerHUD/Ammo")->getComponent<Text>();
    frames(1);
    EXPECT_EQ(text->text, "") << "nothing shown before a weapon reports its clip";
    selector->currentammo = 20;
    frames(1);
    EXPECT_EQ(text->text, "20 / 0") << "the scene starts every reserve empty";
    selector->PickAmmo(1, 10);
    frames(1);
    EXPECT_EQ(text->text, "20 / 0") << "a refill alone does not refresh the text";
    selector->currentammo = 19;
    frames(1);
    EXPECT_EQ(text->text, "19 / 10");
    selector->currentWeapon = 15;  // the scene gives weapon 15 no ammunition (-1)
    selector->currentammo = 0;
    frames(1);
    EXPECT_EQ(text->text, "");
}

TEST_F(WeaponSelector, GunOutsideTheListFallsBackToWeaponZero) {
    load(40);
    EXPECT_EQ(selector->currentWeapon, 0);
    EXPECT_TRUE(log().contains("\"Gunslteded\" = 40", LogLevel::Warning));
    seconds(0.6);
    EXPECT_EQ(shown(), Shown{0});
}

TEST_F(WeaponSelector, CrosshairFollowsShowAim) {
    load(0);
    GameObject* crosshair = engine->find("Player/PlayerHUD/Crosshair");
    selector->showAIM(false);
    EXPECT_FALSE(crosshair->activeSelf());
    callOperation(*selector, "showAIM", true);
    EXPECT_TRUE(crosshair->activeSelf());
}

TEST_F(WeaponSelector, WeaponsReportTheirReserveToTheActiveSlot) {
    load(3);
    int start = selector->WeaponsAmmo[3];
    selector->InitCurrentWeaponAmmo(30);  // a weapon's first activation adds its reserve
    EXPECT_EQ(selector->WeaponsAmmo[3], start + 30);
    selector->UpdateCurrentWeaponAmmo(12);  // after a reload the weapon states what is left
    EXPECT_EQ(selector->WeaponsAmmo[3], 12);
    selector->WeaponsAmmo.clear();
    selector->InitCurrentWeaponAmmo(5);  // an empty list is made first, one zero per weapon
    ASSERT_EQ(selector->WeaponsAmmo.size(), selector->Weapons.size());
    EXPECT_EQ(selector->WeaponsAmmo[3], 5);
    EXPECT_EQ(selector->WeaponsAmmo[2], 0);
}
