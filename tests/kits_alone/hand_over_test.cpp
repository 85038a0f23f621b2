// How the kits hand their hits to the game, with no game code present: a receiver component of
// the test's own stands where the game's damage classes would, and each weapon finds it on the
// struck object and its parents, nearest first, after the "Damage" message.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kits/bulletcam/slow_motion_bullet.h"
#include "kits/bulletcam/slow_motion_hits.h"
#include "kits/weapons/firearm_hits.h"
#include "kits/weapons/grenade_fuse.h"
#include "kits/weapons/melee_strike.h"
#include "kits/weapons/raycast_firer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

using namespace kestrel;

namespace {

// One line per call a receiver hears: "RECEIVER took KIND on STRUCK", or "RECEIVER Damage".
std::vector<std::string> heard;

// Gives the word that goes into a recorded line, so results compare as plain strings. A value
// outside the three cases reads "?" and shows up in the failed comparison.
const char* kindName(PhysicalHitKind kind) {
    switch (kind) {
        case PhysicalHitKind::Projectile:
            return "projectile";
        case PhysicalHitKind::Blast:
            return "blast";
        case PhysicalHitKind::Strike:
            return "strike";
    }
    return "?";
}

// One component takes hits by all three routes, so the recorded list shows both which routes a
// weapon used and in what order. Each line starts with the receiver's own object and, for the
// typed calls, ends with the struck one; that is how a parent's call is told from the part's.
class HandOverReceiver : public Behaviour, public WeaponHitReceiver, public SlowMotionHitReceiver {
public:
    void Damage(float) { heard.push_back(gameObject().name() + " Damage"); }
    void takeFirearmHit(GameObject& struck, float damage, Transform&) override {
        // The cast drops the fraction: to_string on the float itself would write "40.000000" where
        // the expected line has "40".
        heard.push_back(gameObject().name() + " took bullet " + std::to_string(int(damage)) +
                        " on " + struck.name());
    }
    void takePhysicalHit(GameObject& struck, int, Transform&, PhysicalHitKind kind) override {
        heard.push_back(gameObject().name() + " took " + kindName(kind) + " on " + struck.name());
    }
    void takeSlowMotionHit(GameObject& struck, Transform&) override {
        heard.push_back(gameObject().name() + " took slow-motion bullet on " + struck.name());
    }
    static void describe(Describe<HandOverReceiver>& d) {
        // Damage belongs to neither receiver interface, so it is registered here under the name
        // the message carries.
        d.op("Damage", &HandOverReceiver::Damage);
    }
};

class HandOver : public testing::Test {
protected:
    HandOver() {
        // The scene text below names this class as a component type, so it has to be registered
        // before the scene is opened.
        ClassRegistry::instance().add<HandOverReceiver>("HandOverReceiver");
        // The list outlives each test's fixture, so lines from an earlier test are dropped here.
        heard.clear();
        EngineOptions options;
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
        engine->makeCurrent();
        // A vehicle with a hull piece 1.2 ahead of the weapons, and a bystander out of every reach.
        Status status = engine->openSceneText(R"({"name": "Yard", "objects": [
          {"name": "Weapons"},
          {"name": "Vehicle", "components": [{"type": "HandOverReceiver"}], "children": [
            {"name": "Part", "position": [0, 0, 1.2], "components": [
              {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
              {"type": "HandOverReceiver"}]}]},
          {"name": "Bystander", "position": [30, 0, 0], "components": [
            {"type": "BoxCollider"}, {"type": "HandOverReceiver"}]}]})",
                                              "yard.json");
        // Googletest's ASSERT macros can't be used in a constructor, so a failed load is recorded
        // and construction goes on.
        EXPECT_TRUE(status.ok()) << status.message();
        engine->runFrames(1);
        weapons = engine->find("Weapons");
    }

    std::unique_ptr<Engine> engine;
    // Points into the scene that the engine holds; it is not owned here and is valid only while
    // that scene stays open.
    GameObject* weapons = nullptr;
};

}  // namespace

TEST_F(HandOver, EachWeaponHandsItsHitToTheStruckObjectAndItsParentsNearestFirst) {
    struct Case {
        const char* weapon;
        std::function<void(GameObject&)> use;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a ray-cast bullet",
         [](GameObject& at) {
             auto& firer = at.addComponent<RaycastFirer>();
             // Without spread the shot goes straight ahead, into the part whose near face lies at
             // 1.2 - 0.5 = 0.7.
             firer.inaccuracy = 0;
             firer.damage = 40;
             firer.fireShot();
         },
         {"Part Damage", "Vehicle Damage", "Part took bullet 40 on Part",
          "Vehicle took bullet 40 on Part"}},
        {"a melee strike",
         [](GameObject& at) { at.addComponent<MeleeStrike>().melee(); },
         {"Part Damage", "Vehicle Damage", "Part took strike on Part",
          "Vehicle took strike on Part"}},
        {"a grenade's blast",
         [](GameObject& at) { at.addComponent<GrenadeFuse>().explode(); },
         {"Part Damage", "Vehicle Damage", "Part took blast on Part",
          "Vehicle took blast on Part"}},
        {"a fired body",
         [](GameObject& at) {
             // No body is flown here: the hit is dealt directly to the part. No kind is passed,
             // and the expected lines show that it arrives as a projectile.
             dealPhysicalHit(*at.engine().find("Vehicle/Part"), 25, at.transform());
         },
         {"Part Damage", "Vehicle Damage", "Part took projectile on Part",
          "Vehicle took projectile on Part"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        heard.clear();
        c.use(*weapons);
        // Comparing whole lists checks order and count too: a second call to the same receiver, or
        // one to the bystander, would fail.
        EXPECT_EQ(heard, c.expected);
    }
}

TEST_F(HandOver, TheSlowMotionBulletHandsItsHitOverWhereItLands) {
    auto& bullet = weapons->addComponent<SlowMotionBullet>();
    engine->runFrames(30);
    EXPECT_FALSE(bullet.flying());
    // This list has no "Damage" lines, unlike those of the other weapons. The outer parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(heard, (std::vector<std::string>{"Part took slow-motion bullet on Part",
                                               "Vehicle took slow-motion bullet on Part"}));
}

TEST_F(HandOver, AMissHandsNothingOver) {
    // The part reaches from y -0.5 to 0.5, so at y 5 the weapons are 4.5 above its top.
    weapons->transform().setPosition({0, 5, 0});  // above the part
    weapons->addComponent<RaycastFirer>().fireShot();
    weapons->addComponent<MeleeStrike>().melee();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(heard.empty()) << heard.front();
}
