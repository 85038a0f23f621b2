// The ray-cast firing component against real colliders: what a bullet sends to what it hits,
// the hand-over to the game's receivers, impact marks by surface, range, mask and spread; trigger
// volumes let bullets through.

#include "kits/weapons/raycast_firer.h"

#include <memory>
#include <string>
#include <vector>

#include "kits/weapons/camera_look.h"
#include "kits/weapons/firearm_hits.h"
#include "platform/core/game_object.h"
#include "platform/core/template_library.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// Stands in for the damage receivers: records "Damage", "hitvector" and the hits handed over.
class HitProbe : public Behaviour, public WeaponHitReceiver {
public:
    // One hit handed over through takeFirearmHit. afterTheMessage is true when this probe had
    // already received a Damage message, which shows the order of the two. It tells something only
    // for a probe's first hit, since the damage list stays filled afterwards.
    struct Handed {
        std::string struck;
        float damage;
        bool afterTheMessage;
    };
    std::vector<float> damage;
    std::vector<Vector3> hitvectors;
    std::vector<Handed> handed;
    void Damage(float amount) { damage.push_back(amount); }
    void takeFirearmHit(GameObject& struck, float amount, Transform&) override {
        handed.push_back({struck.name(), amount, !damage.empty()});
    }
    void hitvector(Vector3 point) { hitvectors.push_back(point); }
    // Publishes both methods under the names the firer sends, so the messages can find them by
    // name.
    static void describe(Describe<HitProbe>& d) {
        d.op("Damage", &HitProbe::Damage).op("hitvector", &HitProbe::hitvector);
    }
};

// Puts a gun at the origin, firing along +z at a box, and reads what the probes recorded. load()
// builds the scene from text and can run several times in one test; each run brings fresh probes
// with empty lists and replaces firer and target, so pointers from an earlier scene must not be
// used after it.
class RayFiring : public EngineTest {
protected:
    // The scene text names HitProbe as a component type, so it has to be registered before a scene
    // is opened.
    RayFiring() { ClassRegistry::instance().add<HitProbe>("HitProbe"); }

    // A target at distance z ahead of the firer, with the given tag and layer, under a parent
    // that also listens.
    void load(float z, const std::string& tag, int layer, const std::string& firerFields = "") {
        // The gun names Mark as its impact template, so the template is added first. A failed
        // ASSERT leaves load() but not the calling test, and firer would then still be null in a
        // test's first load.
        ASSERT_TRUE(engine->templates().add("Mark", R"({"name": "Mark"})").ok());
        // firerFields is pasted straight after the last field of the gun, so it must begin with a
        // comma. The target is 1 deep, which puts its near face half a unit before z, and it has
        // no gravity so that it stays in the line of fire.
        openScene(R"({"name": "Range", "objects": [
          {"name": "Gun", "components": [{"type": "RaycastFirer", "fields": {"inaccuracy": 0,
              "damage": 40, "force": 100, "untaggedImpact": "Mark", "bloodImpact": "Mark")" +
                  firerFields + R"(}}]},
          {"name": "Rig", "components": [{"type": "HitProbe"}], "children": [
            {"name": "Target", "tag": ")" +
                  tag + R"(", "layer": )" + std::to_string(layer) + R"(, "position": [0, 0, )" +
                  std::to_string(z) + R"(], "components": [
              {"type": "BoxCollider", "fields": {"size": [2, 2, 1]}},
              {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "HitProbe"}]}]}]})");
        firer = engine->findObjectOfType<RaycastFirer>();
        target = engine->find("Rig/Target");
        frames(1);
    }
    HitProbe& probe(const char* path) const {
        return *engine->find(path)->getComponent<HitProbe>();
    }

    RaycastFirer* firer = nullptr;
    GameObject* target = nullptr;
};

}  // namespace

TEST_F(RayFiring, ABulletPushesDamagesAndHandsTheHitToTheReceivers) {
    load(10, "Untagged", 0);
    EXPECT_TRUE(firer->fireBullet());
    EXPECT_EQ(probe("Rig/Target").damage, std::vector<float>{40});
    EXPECT_EQ(probe("Rig").damage, std::vector<float>{40}) << "and its parents";
    for (const char* path : {"Rig/Target", "Rig"}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(probe(path).handed.size(), 1u)
            << "the struck object's receivers and its parents'";
        EXPECT_EQ(probe(path).handed[0].struck, "Target");
        EXPECT_FLOAT_EQ(probe(path).handed[0].damage, 40);
        // Holds for the target and for its parent: the Damage message comes first, then the
        // hand-over.
        EXPECT_TRUE(probe(path).handed[0].afterTheMessage);
    }
    EXPECT_TRUE(probe("Rig").hitvectors.empty()) << "no blood on an untagged wall";
    GameObject* mark = engine->find("Rig/Target/Mark");
    ASSERT_NE(mark, nullptr) << "the mark is attached to the hit object";
    // The box is centred at 10 and 1 deep, so the bullet meets it at 9.5. The face looks back at
    // the gun, so its normal, and with it the mark's up, points along -z.
    EXPECT_NEAR(mark->transform().position().z, 9.5f, 1e-3);
    EXPECT_NEAR(mark->transform().up().z, -1, 1e-3) << "turned to the surface normal";
    // The push shows as velocity only after physics has stepped.
    engine->runSeconds(0.1);
    EXPECT_GT(target->getComponent<Rigidbody>()->velocity().z, 0) << "pushed along the shot";
}

TEST_F(RayFiring, FleshAndLayerSixteenBleedAndHearTheHitPoint) {
    // Each case meets one condition alone: the Flesh tag on layer 0, then layer 16 without the
    // tag. Either is enough for blood and for the hitvector message, which is read at the parent.
    for (auto [tag, layer] : {std::pair{"Flesh", 0}, {"Untagged", 16}}) {
        SCOPED_TRACE(tag);
        load(10, tag, layer);
        firer->fireBullet();
        ASSERT_EQ(probe("Rig").hitvectors.size(), 1u);
        EXPECT_NEAR(probe("Rig").hitvectors[0].z, 9.5f, 1e-3);
    }
}

TEST_F(RayFiring, RangeMaskAndBulletCount) {
    load(120, "Untagged", 0);
    EXPECT_FALSE(firer->fireBullet()) << "past the range of 100";
    EXPECT_TRUE(probe("Rig/Target").handed.empty());
    EXPECT_TRUE(probe("Rig").handed.empty());

    // -33 is the complement of 32, which is bit 5, so all other layers stay in the mask and a
    // target on layer 5 is passed over.
    load(10, "Untagged", 5, R"(, "mask": -33)");  // every layer but 5
    EXPECT_FALSE(firer->fireBullet());

    // With no spread, all three bullets of the one shot reach the same box, and each sends its own
    // Damage message.
    load(10, "Untagged", 0, R"(, "projectilecount": 3)");
    firer->fireShot();
    EXPECT_EQ(probe("Rig/Target").damage.size(), 3u);
}

TEST_F(RayFiring, ATriggerVolumeInTheWayLetsTheBulletThrough) {
    load(10, "Untagged", 0);
    Engine::Construction construction(*engine);
    GameObject& pickup = engine->createObject("Pickup");
    // Stands halfway to the target and squarely in the line of fire. Its probe would record a
    // Damage message if the volume stopped the bullet.
    pickup.transform().setPosition({0, 0, 5});
    auto& volume = pickup.addComponent<BoxCollider>();
    volume.size = {2, 2, 1};
    volume.isTrigger = true;
    pickup.addComponent<HitProbe>();
    construction.finish();
    frames(1);
    EXPECT_TRUE(firer->fireBullet());
    EXPECT_TRUE(probe("Pickup").damage.empty()) << "a pickup's volume is no wall";
    EXPECT_EQ(probe("Rig/Target").damage, std::vector<float>{40});
}

TEST_F(RayFiring, SpreadStaysInsideItsCone) {
    // The scene text already sets inaccuracy to 0, and the appended value repeats the key. The
    // test depends on the later one winning.
    load(10, "Untagged", 0, R"(, "inaccuracy": 0.05)");
    // No frames run between the shots, so the pushes do not move the target. From the gun, its
    // edge lies 1 unit aside at a distance of 9.5, a slope of about 0.105.
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(firer->fireBullet()) << "a 2 by 2 target at 10 units";
    load(10, "Untagged", 0, R"(, "inaccuracy": 1)");
    int misses = 0;
    for (int i = 0; i < 50; ++i)
        misses += firer->fireBullet() ? 0 : 1;
    EXPECT_GT(misses, 0) << "a wide spread misses sometimes";
}

using LookRig = EngineTest;

TEST_F(LookRig, CameraLookPitchesWithinItsLimits) {
    auto input = std::make_unique<ScriptedInput>();
    // Ownership moves to the input system on the next line. The raw pointer is kept to add more
    // motion later.
    ScriptedInput* script = input.get();
    engine->input().addSource(std::move(input));
    openScene(R"({"name": "Look", "objects": [{"name": "Eye", "components": [
        {"type": "CameraLook", "fields": {"sensitivityY": 1, "maximumY": 30}}]}]})");
    auto* look = engine->findObjectOfType<CameraLook>();
    // Starts on the coming frame: 10 a frame for 2 frames at sensitivity 1 gives a pitch of 20,
    // whose sine of about 0.34 clears the 0.3 checked below.
    script->motion(ScriptedInput::At::frame(engine->time().frameCount() + 1), "Mouse Y", 10,
                   ScriptedInput::For::frames(2));
    frames(2);
    EXPECT_FLOAT_EQ(look->pitch(), 20);
    EXPECT_GT(look->transform().forward().y, 0.3f) << "looking up";
    // Five more frames would bring the pitch to 70, so a reading of 30 shows maximumY holding it.
    script->motion(ScriptedInput::At::frame(engine->time().frameCount() + 1), "Mouse Y", 10,
                   ScriptedInput::For::frames(5));
    frames(5);
    EXPECT_FLOAT_EQ(look->pitch(), 30);
}
