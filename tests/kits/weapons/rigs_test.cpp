// The weapon kit's rigs against real bodies: a thrown grenade's flight, fuse and falling-off
// blast; a melee strike's reach; an ammunition box refilling the weapon selector with
// cartridges and grenades.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kits/weapons/ammo_pickup.h"
#include "kits/weapons/firearm_hits.h"
#include "kits/weapons/grenade_fuse.h"
#include "kits/weapons/grenade_thrower.h"
#include "kits/weapons/melee_strike.h"
#include "platform/core/game_object.h"
#include "platform/core/template_library.h"
#include "platform/physics/character_controller.h"
#include "player/weaponselector.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// Runs grenades, a knife and an ammunition box in small text-built scenes and checks who is hurt,
// by how much and what is refilled. Probes on the targets keep their own damage and refill lists,
// but hits handed over through the receiver interface go into two lists shared by the whole file.
// The Rigs fixture empties those lists for each test and supplies the target text and lookups that
// the melee and ammunition fixtures build on. Each fixture's load function must run before its
// lookups are used.
std::vector<std::string> handedHits;
// Filled together with handedHits, so the same index in both describes one hit.
std::vector<PhysicalHitKind> handedKinds;
// Also true when nothing was hit, so the tests pair it with a check on handedHits.
bool allOfKind(PhysicalHitKind kind) {
    return std::all_of(handedKinds.begin(), handedKinds.end(),
                       [&](PhysicalHitKind each) { return each == kind; });
}

// Stands in for the damage receivers; also hears the weapon selector's refills.
class StrikeProbe : public Behaviour, public WeaponHitReceiver {
public:
    void takePhysicalHit(GameObject& struck, int, Transform&, PhysicalHitKind kind) override {
        handedHits.push_back(struck.name());
        handedKinds.push_back(kind);
    }
    std::vector<float> damage;
    std::vector<int> refills;
    void Damage(float amount) { damage.push_back(amount); }
    // Receives the weapon's new reserve, not the amount added.
    void pickAmmo(int total) { refills.push_back(total); }
    static void describe(Describe<StrikeProbe>& d) {
        d.op("Damage", &StrikeProbe::Damage).op("pickAmmo", &StrikeProbe::pickAmmo);
    }
};

class Rigs : public EngineTest {
protected:
    // GoogleTest makes a new fixture for each test, so clearing here starts it with empty lists.
    // Opening another scene within one test does not clear them.
    Rigs() {
        ClassRegistry::instance().add<StrikeProbe>("StrikeProbe");
        handedHits.clear();
        handedKinds.clear();
    }

    // The text starts with a comma because it is appended after the last object of a scene's list,
    // and several targets can be chained this way. Boxes are 0.6 on a side, so a face lies 0.3
    // before its centre. They have no rigid body and stay where they are put.
    static std::string target(const std::string& name, float x, float y, float z) {
        return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " +
               std::to_string(y) + ", " + std::to_string(z) + R"(], "components": [
            {"type": "BoxCollider", "fields": {"size": [0.6, 0.6, 0.6]}}, {"type": "StrikeProbe"}]})";
    }
    // The reference points into the probe of the open scene, and the name has to exist there.
    std::vector<float>& damageOf(const char* name) const {
        return engine->find(name)->getComponent<StrikeProbe>()->damage;
    }
    // Looks for the fuse and not for a name. Null means that no grenade is left, which the tests
    // read as exploded.
    GameObject* grenade() const {
        auto* fuse = engine->findObjectOfType<GrenadeFuse>();
        return fuse ? &fuse->gameObject() : nullptr;
    }

    // A hand 1.5 up throwing along +z at `speed`, over a floor, with `extra` objects.
    void loadThrow(float speed, const std::string& extra) {
        // Both templates must be known before the throw: the thrower needs Grenade, and its fuse
        // names Blast.
        ASSERT_TRUE(engine->templates()
                        .add("Grenade", R"({"name": "Grenade", "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.08}}, {"type": "Rigidbody"},
            {"type": "GrenadeFuse", "fields": {"fuse": 2.5, "radius": 5, "damage": 100,
                                               "blast": "Blast"}}]})")
                        .ok());
        ASSERT_TRUE(engine->templates().add("Blast", R"({"name": "Blast"})").ok());
        openScene(R"({"name": "Yard", "objects": [
          {"name": "Floor", "position": [0, -0.5, 0],
           "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
          {"name": "Hand", "position": [0, 1.5, 0], "components": [
            {"type": "GrenadeThrower", "fields": {"releaseAhead": 0.6, "throwSpeed": )" +
                  std::to_string(speed) + R"(}}]})" + extra + "]}");
        frames(1);
        // The throw happens here, so the fuse has started when loadThrow returns and the tests
        // count their seconds from this point.
        ASSERT_NE(engine->findObjectOfType<GrenadeThrower>()->throwstuff(), nullptr);
    }
};

}  // namespace

TEST_F(Rigs, AThrownGrenadeFliesForwardAndWaitsForItsFuseInGameTime) {
    loadThrow(12, "");
    engine->runSeconds(0.3);
    ASSERT_NE(grenade(), nullptr);
    EXPECT_GT(grenade()->transform().position().z, 2) << "it left the hand along forward";

    // Five seconds pass at time scale 0, twice the 2.5 s fuse. A fuse running on real time would
    // go off here.
    engine->time().setTimeScale(0);
    engine->runSeconds(5);
    EXPECT_NE(grenade(), nullptr) << "a paused game holds the fuse";
    engine->time().setTimeScale(1);
    engine->runSeconds(2.0);
    EXPECT_NE(grenade(), nullptr) << "2.3 s of game time: not yet";
    EXPECT_EQ(engine->find("Blast"), nullptr);
    // Brings game time to 0.3 + 2.0 + 0.4 = 2.7 s, just past the fuse.
    engine->runSeconds(0.4);
    EXPECT_EQ(grenade(), nullptr) << "exploded and gone";
    EXPECT_NE(engine->find("Blast"), nullptr) << "the blast effect is left";
}

TEST_F(Rigs, TheBlastHurtsLessWithDistanceAndNothingOutsideItsRadius) {
    // Dropped, not thrown: it comes to rest near (0, 0.08, 0.6).
    loadThrow(
        0, target("Near", 0, 0.3, 1.6) + target("Middle", 0, 0.3, 4.1) + target("Far", 0, 0.3, 7));
    // The drop takes about half a second, so the grenade lies still well before it goes off at 2.5
    // s.
    engine->runSeconds(2.6);
    ASSERT_EQ(grenade(), nullptr);
    ASSERT_EQ(damageOf("Near").size(), 1u);
    ASSERT_EQ(damageOf("Middle").size(), 1u);
    // Distance counts to the centre of the box: 1.6 - 0.6 = 1 gives 80. Measured to its face it
    // would be 0.7 and give 86, outside the tolerance of 3.
    EXPECT_NEAR(damageOf("Near")[0], 100 * (1 - 1.0f / 5), 3);
    // 4.1 - 0.6 = 3.5 gives 30. Near stands in between on the same line, so an object in front
    // does not shield the one behind it.
    EXPECT_NEAR(damageOf("Middle")[0], 100 * (1 - 3.5f / 5), 3);
    EXPECT_TRUE(damageOf("Far").empty()) << "6.4 units away, outside the radius of 5";
    EXPECT_EQ(std::count(handedHits.begin(), handedHits.end(), "Near"), 1)
        << "body parts are handed it";
    EXPECT_EQ(std::count(handedHits.begin(), handedHits.end(), "Far"), 0);
    EXPECT_TRUE(allOfKind(PhysicalHitKind::Blast)) << "the game tells a grenade's hits by it";
}

namespace {

class Melee : public Rigs {
protected:
    // The knife on the eye of a standing player (inside the capsule, which it must not strike).
    void load(const std::string& extra) {
        // The knife ends up at 0.05 + 1.75 = 1.8, the height at which the melee tests place their
        // targets. The player carries a probe too, so a strike on its own capsule would be
        // recorded.
        openScene(R"({"name": "Yard", "objects": [
          {"name": "Player", "tag": "Player", "position": [0, 0.05, 0], "components": [
            {"type": "CharacterController", "fields": {"center": [0, 1, 0]}}, {"type": "StrikeProbe"}],
           "children": [{"name": "Eye", "position": [0, 1.75, 0], "children": [
             {"name": "Knife", "components": [{"type": "MeleeStrike", "fields": {"damage": 70}}]}]}]})" +
                  extra + "]}");
        frames(1);
        knife = engine->findObjectOfType<MeleeStrike>();
    }
    MeleeStrike* knife = nullptr;
};

}  // namespace

TEST_F(Melee, StrikesTheFirstThingInFrontWithinReach) {
    // Front's face is at 1.1 and Beyond's at 1.6, both inside the reach of 1.9, so Beyond is
    // spared by the box before it and not by distance.
    load(target("Front", 0, 1.8, 1.4) + target("Behind", 0, 1.8, -1.0) +
         target("Beyond", 0, 1.8, 1.9));
    EXPECT_TRUE(knife->melee());
    EXPECT_EQ(damageOf("Front"), std::vector<float>{70});
    EXPECT_TRUE(damageOf("Behind").empty());
    EXPECT_TRUE(damageOf("Beyond").empty()) << "only the first thing is struck";
    EXPECT_TRUE(damageOf("Player").empty()) << "never the striker's own capsule";
    EXPECT_EQ(handedHits, std::vector<std::string>{"Front"});
    EXPECT_TRUE(allOfKind(PhysicalHitKind::Strike));
}

TEST_F(Melee, NothingWithinReachIsAMiss) {
    // The cast reaches 1.5 + 0.4; this box's face is at 2.2.
    load(target("Far", 0, 1.8, 2.5) + target("Behind", 0, 1.8, -1.0));
    EXPECT_FALSE(knife->melee());
    EXPECT_TRUE(damageOf("Far").empty());
    EXPECT_TRUE(damageOf("Behind").empty());
    // A miss must hand over nothing either; the damage checks alone would not show that.
    EXPECT_TRUE(handedHits.empty());
}

namespace {

class AmmoBox : public Rigs {
protected:
    // A player with two weapons (10 and 5 in reserve) 3 units short of a box.
    void load(int weapon, const std::string& moreFields = "") {
        // moreFields follows the weapon number directly, so it must begin with a comma. A probe on
        // each gun hears the refill meant for that weapon.
        openScene(R"({"name": "Yard", "objects": [
          {"name": "Floor", "position": [0, -0.5, 0],
           "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
          {"name": "Player", "tag": "Player", "position": [0, 0.05, 0], "components": [
            {"type": "CharacterController", "fields": {"center": [0, 1, 0]}},
            {"type": "weaponselector", "fields": {"Weapons": [{"ref": "Player/Gun0"},
                {"ref": "Player/Gun1"}], "WeaponsAmmo": [10, 5]}}],
           "children": [{"name": "Gun0", "components": [{"type": "StrikeProbe"}]},
                        {"name": "Gun1", "components": [{"type": "StrikeProbe"}]}]},
          {"name": "Box", "position": [0, 1, 3], "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 2, 1], "isTrigger": true}},
            {"type": "AmmoPickup", "fields": {"amount": 30, "weapon": )" +
                  std::to_string(weapon) + moreFields + "}}]}]}");
        engine->runSeconds(1);  // the selector shows weapon 0
        inventory = engine->findObjectOfType<weaponselector>();
    }
    void walkIn() {
        // The box's volume starts at z = 2.5, so a move of 3 puts the player well inside. The
        // frames after it let the pickup notice the player and remove itself.
        engine->find("Player")->getComponent<CharacterController>()->move({0, 0, 3});
        frames(3);
    }
    weaponselector* inventory = nullptr;
};

}  // namespace

TEST_F(AmmoBox, RefillsTheWeaponInHandAndGoes) {
    load(-1);
    walkIn();
    // 10 + 30 = 40 for weapon 0, which is in hand; the other reserve stays at 5.
    EXPECT_EQ(inventory->WeaponsAmmo, (std::vector<int>{40, 5}));
    EXPECT_EQ(engine->find("Player/Gun0")->getComponent<StrikeProbe>()->refills,
              std::vector<int>{40})
        << "the weapon in hand hears its new reserve";
    EXPECT_EQ(inventory->grenade, 2) << "a box holds two grenades unless the scene says";
    EXPECT_EQ(engine->find("Box"), nullptr);
}

TEST_F(AmmoBox, ANamedWeaponGetsItEvenWhenNotInHand) {
    load(1, R"(, "grenades": 5)");
    walkIn();
    // Weapon 0 is in hand, yet weapon 1 gets the cartridges: 5 + 30 = 35. The grenade count
    // follows the box's own field in place of the default 2.
    EXPECT_EQ(inventory->WeaponsAmmo, (std::vector<int>{10, 35}));
    EXPECT_EQ(inventory->grenade, 5);
    EXPECT_EQ(engine->find("Box"), nullptr);
}

TEST_F(AmmoBox, TheBoxsWeaponNumberHoldsOnBothSidesOfTheOneInHand) {
    // With the second weapon in hand: -1 means "the one in hand", and 0 is the first weapon,
    // not "none" nor "the one in hand".
    struct Case {
        int weapon;
        std::vector<int> reserves;
    };
    // With weapon 1 in hand, -1 and 1 give the same reserves. The 0 case tells them apart:
    // treating 0 as unset would refill weapon 1 and leave {10, 35}.
    const Case cases[] = {{-1, {10, 35}}, {0, {40, 5}}, {1, {10, 35}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // Opens a new scene for each case, so the reserves start at 10 and 5 again and the box is
        // back.
        load(c.weapon);
        // Set after load(), because the second that runs in there ends with weapon 0 in hand.
        inventory->currentWeapon = 1;
        walkIn();
        EXPECT_EQ(inventory->WeaponsAmmo, c.reserves);
        EXPECT_EQ(engine->find("Box"), nullptr);
    }
}
