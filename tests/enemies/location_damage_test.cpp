// Hit locations and damage sources: what each source sends to a body part or a "Plane" target,
// the hit that is not the player's landing twice, parts of the dead that no source damages, a
// part without a character, the living walking through ragdolls, and EnemyDamage's one kill.

#include <functional>
#include <limits>

#include "enemies/damage_sources.h"
#include "enemies/enemydamage.h"
#include "kits/bulletcam/slow_motion_hits.h"
#include "kits/npc/npc_fixture.h"
#include "state/gamemanager.h"

using namespace kestrel;

namespace {

// Hands hits to body parts and "Plane" targets and follows them to the hit points, the score and
// the soldier's reaction. A part passes its hit through AIComponent to the character that owns it,
// while a "Plane" target keeps its own hit points. Kills, head shots and body shots are counted in
// GameManager and coins in the profile; neither goes away with the target, so the scoring table
// clears both before each row. Targets are destroyed between rows, and a frame must run for that
// to take effect.
class LocationDamageTest : public NpcTest {
protected:
    // Each call makes another gun, so a test that compares positions afterwards must keep the one
    // it fired with.
    Transform& shooter() {
        GameObject& gun = engine->createObject("Gun");
        gun.transform().setPosition({0, 1.5f, -10});
        return gun.transform();
    }
    // Builds a target that takes its damage directly, without a part or a character. The layer
    // matters: on 13 a firearm hit costs the damage twice, elsewhere once. Callers run a frame
    // before the first hit, so the target has started.
    EnemyDamage& plane(int layer, float hitpoints) {
        Engine::Construction construction(*engine);
        GameObject& object = engine->createObject("Target");
        object.setTag("Plane");
        object.setLayer(layer);
        object.addComponent<BoxCollider>();
        auto& target = object.addComponent<EnemyDamage>();
        target.hitpoints = hitpoints;
        construction.finish();
        return target;
    }
};

}  // namespace

TEST_F(LocationDamageTest, ThePlayersSourcesSendBodyAndHeadDamage) {
    struct Case {
        const char* name;
        bool head;
        float hitPoints;
        std::function<void(GameObject&, Transform&)> hit;
        // Character hit points stop at 0: a hit of 180 on 100 leaves 0, not -80.
        float hitPointsAfter;
        int headShots, bodyShots;
        float coins;
    };
    // The shots and coins do not simply follow the hit points left. The slow-motion body row ends
    // with 100 of 300 and still expects a body shot and 50 coins, while the head row of firearm 10
    // ends with 50 of 100 and expects neither. A scored head shot is worth 100 coins, a body shot
    // 50.
    const Case cases[] = {
        {"firearm 50, body part: 180", false, 100,
         [](GameObject& o, Transform& s) { handFirearmHit(o, 50, s); }, 0, 0, 1, 50},
        {"firearm 50, head part: 250", true, 100,
         [](GameObject& o, Transform& s) { handFirearmHit(o, 50, s); }, 0, 1, 0, 100},
        {"firearm 10, head part: 50, not more than 100", true, 100,
         [](GameObject& o, Transform& s) { handFirearmHit(o, 10, s); }, 50, 0, 0, 0},
        {"slow-motion projectile, body: 200", false, 300,
         [](GameObject& o, Transform& s) { handSlowMotionHit(o, s); }, 100, 0, 1, 50},
        {"slow-motion projectile, head: 1000", true, 2000,
         [](GameObject& o, Transform& s) { handSlowMotionHit(o, s); }, 1000, 0, 0, 0},
        {"physical projectile 20, body: 20", false, 100,
         [](GameObject& o, Transform& s) { handPhysicalHit(o, 20, s); }, 80, 0, 0, 0},
        {"physical projectile 20, head: 200", true, 100,
         [](GameObject& o, Transform& s) { handPhysicalHit(o, 20, s); }, 0, 1, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetRunState();
        // Coins are kept in the profile, apart from the run state, and are zeroed separately so
        // that each row sees its own reward.
        engine->profile().setFloat("CoinCollected", 0);
        CharacterDamage& owner = character("Soldier", c.hitPoints);
        LocationDamage& location = part(owner, c.head ? "Head" : "Chest", c.head);
        Transform& source = shooter();
        c.hit(location.gameObject(), source);
        EXPECT_FLOAT_EQ(owner.hitPoints, c.hitPointsAfter);
        EXPECT_EQ(GameManager::HeadShots, c.headShots);
        EXPECT_EQ(GameManager::BodyShots, c.bodyShots);
        EXPECT_FLOAT_EQ(coins("CoinCollected"), c.coins);
        EXPECT_EQ(owner.attackDir2, Vector3(0, 0, 1)) << "always the world's forward axis";
        // The part must pass on where the shot came from, here (0, 1.5, -10).
        EXPECT_EQ(owner.attackerPos2, source.position());
        engine->destroy(owner.gameObject());
        frames(1);
    }
}

// The part is put together by hand because part() takes the head flag as an argument, and this
// test needs the flag untouched.
TEST_F(LocationDamageTest, APartLeftAtItsDefaultIsAHeadPart) {
    CharacterDamage& owner = character("Soldier", 100);
    kestrel::Engine::Construction construction(*engine);
    GameObject& object = engine->createObject("Part", &owner.transform());
    // The firearm ignores parts on other layers, so without this no hit would arrive.
    object.setLayer(13);
    auto& location = object.addComponent<LocationDamage>();
    // Without this link the part has no character to pass the hit to.
    location.AIComponent = owner.AIComponent;
    construction.finish();
    handFirearmHit(object, 50, shooter());
    EXPECT_EQ(GameManager::HeadShots, 1);
}

TEST_F(LocationDamageTest, TheDeadAndOtherLayersTakeNoFirearmDamage) {
    CharacterDamage& owner = character("Soldier", 100);
    LocationDamage& chest = part(owner, "Chest", false);
    owner.AIComponent->setEnabled(false);  // a dead ragdoll's brain
    handFirearmHit(chest.gameObject(), 50, shooter());
    EXPECT_FLOAT_EQ(owner.hitPoints, 100);
    // The brain is switched on again so that the layer is the one thing left that can stop the
    // second hit.
    owner.AIComponent->setEnabled(true);
    chest.gameObject().setLayer(0);
    handFirearmHit(chest.gameObject(), 50, shooter());
    EXPECT_FLOAT_EQ(owner.hitPoints, 100) << "the firearm looks at layer 13 only";
    EXPECT_FALSE(GameManager::PeopleKill);
}

TEST_F(LocationDamageTest, AnNpcShotOnAPartLandsTwice) {
    CharacterDamage& owner = character("Soldier", 100);
    LocationDamage& chest = part(owner, "Chest", false);
    CharacterDamage& rival = character("Rival", 100, 2);
    chest.takeNpcShot({30, {0, 0, 1}, {0, 0, -8}, &rival.transform()});
    // Both landings count: 100 - 2 × 30 = 40.
    EXPECT_FLOAT_EQ(owner.hitPoints, 40);
    EXPECT_EQ(owner.attackDir2, Vector3(0, 0, 0)) << "an NPC's shot sends no direction";
    EXPECT_FALSE(GameManager::PeopleKill);
    // The first landing takes it to 0; the second finds someone already down, which is no
    // forbidden hit when a soldier dealt it: the player has done nothing wrong.
    chest.takeNpcShot({40, {0, 0, 1}, {0, 0, -8}, &rival.transform()});
    EXPECT_FLOAT_EQ(owner.hitPoints, 0);
    EXPECT_EQ(GameManager::EnemiesKill, 1);
    EXPECT_FALSE(GameManager::PeopleKill);
}

// Covers both ways the link can be broken: no brain set at all, and a brain whose object has no
// CharacterDamage.
TEST_F(LocationDamageTest, APartWithoutACharacterSaysSoOnceAndPassesNothingOn) {
    kestrel::Engine::Construction construction(*engine);
    GameObject& loose = engine->createObject("Arm");
    auto& orphan = loose.addComponent<LocationDamage>();
    GameObject& brainOnly = engine->createObject("Brain only");
    auto& brain = brainOnly.addComponent<NpcBrain>();
    GameObject& other = engine->createObject("Leg");
    auto& noCharacter = other.addComponent<LocationDamage>();
    noCharacter.AIComponent = &brain;
    construction.finish();
    const char* line =
        "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI "
        "script component, please set reference in inspector.";
    for (LocationDamage* each : {&orphan, &noCharacter}) {
        // Cleared for each part, so the count below is per part. A single warning shared by all
        // parts would leave the second one silent and fail.
        log().clear();
        each->ApplyDamage(50, {0, 0, 1}, {}, nullptr, true, false, false);
        // The second call differs in its fifth argument, so both kinds of hit are tried; together
        // they may log just one warning.
        each->ApplyDamage(50, {0, 0, 1}, {}, nullptr, false, false, false);
        EXPECT_TRUE(log().contains(line));
        EXPECT_EQ(log().count(LogLevel::Warning), 1u);
    }
    EXPECT_EQ(GameManager::EnemiesKill + GameManager::BodyShots, 0);
}

TEST_F(LocationDamageTest, ANotANumberDamageOnAPartIsRefusedOnce) {
    CharacterDamage& owner = character("Soldier", 100);
    LocationDamage& chest = part(owner, "Chest", false);
    // A hit with false as its fifth argument lands twice, so the number has to be refused before
    // it is passed on for each landing.
    chest.ApplyDamage(std::numeric_limits<float>::quiet_NaN(), {}, {}, nullptr, false, false,
                      false);
    EXPECT_EQ(log().count(LogLevel::Warning), 1u) << "not once per landing";
    EXPECT_FLOAT_EQ(owner.hitPoints, 100);
    // The running total must stay untouched too: anything added to a NaN is NaN, and comparisons
    // such as "below 0" are then false for good.
    EXPECT_FLOAT_EQ(owner.damagecout, 0);
}

TEST_F(LocationDamageTest, ThePlaneTargetCountsOneKillTwiceOnLayer13) {
    EnemyDamage& onParts = plane(13, 50);
    frames(1);  // abAds is armed before the first frame
    EXPECT_EQ(onParts.abAds, 1);
    handFirearmHit(onParts.gameObject(), 30, shooter());
    // 50 - 2 × 30 = -10. Unlike a character's hit points, these are not stopped at 0.
    EXPECT_FLOAT_EQ(onParts.hitpoints, -10) << "the weapon damage twice";
    EXPECT_EQ(GameManager::EnemiesKill, 1);
    handFirearmHit(onParts.gameObject(), 30, shooter());
    EXPECT_EQ(GameManager::EnemiesKill, 1) << "counted once, however many hits land";
    // Taken while the object still exists; the Ref turns empty once the next frame has removed it.
    Ref<GameObject> gone = &onParts.gameObject();
    frames(1);
    EXPECT_FALSE(gone);

    EnemyDamage& plain = plane(0, 50);
    frames(1);
    handFirearmHit(plain.gameObject(), 30, shooter());
    // On layer 0 the same shot lands once: 50 - 30 = 20.
    EXPECT_FLOAT_EQ(plain.hitpoints, 20);
}

TEST_F(LocationDamageTest, APlaneTargetRefusesNotANumberAndLeavesItsWreck) {
    EnemyDamage& target = plane(0, 10);
    // Names what is left behind when the target dies; it is looked up by this name below and must
    // stand where the target stood.
    target.deadbody.name = "PlaneWreck";
    target.transform().setPosition({3, 0, 4});
    frames(1);
    // Refusing it keeps the target killable: hit points turned into NaN would never compare as
    // used up, and the 25 below could not destroy it.
    target.ApplyDamage(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(target.hitpoints, 10) << "refused";
    EXPECT_EQ(log().count(LogLevel::Warning), 1u);
    target.ApplyDamage(25);
    frames(1);
    GameObject* wreck = engine->find("PlaneWreck");
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->transform().position(), Vector3(3, 0, 4));
    EXPECT_EQ(GameManager::EnemiesKill, 1);
}

TEST_F(LocationDamageTest, ASlowMotionProjectileOnPeopleIsAForbiddenHit) {
    // A bystander as the People template makes one: tagged "People", with its hit points.
    Engine::Construction construction(*engine);
    GameObject& civilian = engine->createObject("People");
    civilian.setTag("People");
    auto& health = civilian.addComponent<CharacterDamage>();
    construction.finish();
    // Read before the hit, so the check holds whatever number of hit points the component starts
    // with.
    const float hitPoints = health.hitPoints;
    handSlowMotionHit(civilian, shooter());
    EXPECT_TRUE(GameManager::PeopleKill);
    EXPECT_EQ(GameManager::EnemiesKill, 0);
    EXPECT_FLOAT_EQ(health.hitPoints, hitPoints) << "a forbidden hit hurts no one";
}

TEST_F(LocationDamageTest, TheLivingWalkThroughTheDead) {
    // A dead soldier's limb (a dynamic bone) falls onto a living soldier's kinematic one, and
    // onto another dead one.
    auto bone = [&](const char* name, CharacterDamage& owner, Vector3 at, bool kinematic) {
        // Builds one ragdoll limb. Its LocationDamage points to the owner's brain, which links the
        // collider to a character, living or dead. A kinematic limb hangs where it is put; the
        // other kind falls.
        Engine::Construction construction(*engine);
        GameObject& object = engine->createObject(name, &owner.transform());
        object.transform().setPosition(at);
        object.setLayer(13);
        object.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        object.addComponent<Rigidbody>().isKinematic = kinematic;
        object.addComponent<LocationDamage>().AIComponent = owner.AIComponent;
        construction.finish();
        return object.getComponent<Collider>();
    };
    CharacterDamage& living = character("Living", 100);
    CharacterDamage& dead = character("Dead", 0);
    CharacterDamage& deadToo = character("Dead too", 0);
    // Two separate pairs, 3 units apart so that they cannot touch each other: dead onto living at
    // x = 0, dead onto dead at x = 3. Each falling limb starts 0.5 above the one below it.
    Collider* standing = bone("Arm", living, {0, 1, 0}, true);
    Collider* falling = bone("Arm", dead, {0, 2, 0}, false);
    Collider* lying = bone("Leg", deadToo, {3, 1, 0}, true);
    Collider* fallingToo = bone("Leg", dead, {3, 2, 0}, false);
    // A character counts as dead here when its brain is disabled; "Living" keeps its own enabled.
    dead.AIComponent->setEnabled(false);
    deadToo.AIComponent->setEnabled(false);
    seconds(1);
    EXPECT_TRUE(physics().isIgnoringCollision(*standing, *falling));
    EXPECT_LT(falling->transform().position().y, 0.5f) << "it fell through";
    EXPECT_FALSE(physics().isIgnoringCollision(*lying, *fallingToo)) << "the dead still meet";
    // Resting on the other limb puts its centre at 1 + 0.25 + 0.25 = 1.5. Falling through would
    // take it far below 1.2 within the second.
    EXPECT_GT(fallingToo->transform().position().y, 1.2f);
}

// Starts at 1000 hit points so that the soldier survives all three shots and can react. The limit
// of 65 % is 650: three firearm hits of 180 leave 460, and three of 200 leave 400.
TEST_F(LocationDamageTest, APartHitByThePlayerTurnsTheSoldierOnThePlayer) {
    // The part forwards who dealt the hit: each of the player's hits is the player's (not an
    // explosion's, which provokes no one), so the soldier turns on the player once worn below 65 %.
    struct Case {
        const char* source;
        std::function<void(GameObject&, Transform&)> hit;
    };
    const Case cases[] = {
        {"firearm", [](GameObject& o, Transform& s) { handFirearmHit(o, 50, s); }},
        {"slow-motion projectile", [](GameObject& o, Transform& s) { handSlowMotionHit(o, s); }},
        {"fired body", [](GameObject& o, Transform& s) { handPhysicalHit(o, 200, s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        playercontroller& body = player({0, 0, -10});
        CharacterDamage& owner = character("Soldier", 1000);
        LocationDamage& chest = part(owner, "Chest", false);
        frames(1);
        NpcBrain& brain = *owner.AIComponent;
        Transform& from = body.transform();
        // Stops early if the soldier is down, so the loop does not go on hitting someone already
        // dead.
        for (int shot = 0; shot < 3 && owner.hitPoints > 0; ++shot)
            c.hit(chest.gameObject(), from);
        ASSERT_LT(owner.hitPoints, 650);
        EXPECT_TRUE(brain.playerAttacked);
        // Compares addresses: the target must be this player's own transform, not another object
        // at the same place.
        EXPECT_EQ(brain.target.get(), &from);
        engine->destroy(owner.gameObject());
        engine->destroy(body.gameObject());
        frames(1);
    }
}
