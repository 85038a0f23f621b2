// The shipped player template on a floor: it loads with every reference inside it resolved,
// walks, shows its rifle half a second in, and fires into a wall; its sixteen weapons carry the
// guns table's numbers. A far shot at a soldier's head or body starts the slow-motion bullet
// (the soldier's parts are flesh), its receivers count the hit, and the kill is the firearm's.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "enemies/characterdamage.h"
#include "enemies/damage_dealer.h"
#include "kits/bulletcam/slow_motion_bullet.h"
#include "kits/weapons/camera_look.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/profile/profile_store.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "player/genericshooter.h"
#include "player/hit_box.h"
#include "player/hit_head.h"
#include "player/playercontroller.h"
#include "player/weaponselector.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

class PlayerTemplate : public EngineTest {
protected:
    // The template standing on a floor among the `extra` objects, with the rifle chosen.
    void openYard(const std::string& extra) {
        engine->profile().setInt("Gunslteded", 0);
        auto input = std::make_unique<ScriptedInput>();
        script = input.get();
        engine->input().addSource(std::move(input));
        openScene(R"({"name": "Yard", "objects": [
            {"name": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},)" +
                  extra + R"(,
            {"template": "Player", "name": "Player", "position": [0, 0.05, 0]}]})");
    }
    // Pitches the view (Mouse Y, one frame) onto the point `height` above the soldier's feet.
    void aimAt(float height) {
        Camera* eye = engine->subsystem<Renderer>().mainCamera();
        ASSERT_NE(eye, nullptr);
        auto* look = engine->findObjectOfType<CameraLook>();
        ASSERT_NE(look, nullptr);
        const Vector3 from = eye->transform().position();
        const float wanted = std::atan2(height - from.y, 40 - from.z) * math::kRadToDeg;
        script->motion(ScriptedInput::At::frame(engine->time().frameCount() + 1), "Mouse Y",
                       (wanted - look->pitch()) / look->sensitivityY);
        frames(2);
    }
    void fireOnce() {
        script->press(ScriptedInput::At::frame(engine->time().frameCount() + 1), "Fire1");
        frames(2);
    }
    // A soldier 40 m ahead, beyond the ray-cast bullet's reach: aims `height` above its feet,
    // fires once and follows the slow-motion bullet to its end.
    void expectFarShot(float height, bool head) {
        openYard(R"({"template": "Soldier", "name": "Soldier", "position": [0, 0, 40]})");
        engine->runSeconds(1);  // the rifle is out
        Ref<CharacterDamage> soldier = engine->find("Soldier")->getComponent<CharacterDamage>();
        ASSERT_TRUE(soldier);
        Hit_Head* headReceiver = engine->findObjectOfType<Hit_Head>();
        ASSERT_NE(headReceiver, nullptr);
        auto* chestReceiver = engine->find("Chest")->getComponent<Hit_Box>();
        ASSERT_NE(chestReceiver, nullptr);
        aimAt(height);
        fireOnce();
        auto* bullet = engine->findObjectOfType<SlowMotionBullet>();
        ASSERT_NE(bullet, nullptr) << "a far shot at flesh starts the slow-motion bullet";
        EXPECT_TRUE(bullet->flying());
        EXPECT_LT(engine->time().timeScale(), 1) << "and slows the game down";
        // 40 m at 120 m/s of game time, slowed to a fifth: under two seconds of frames.
        Ref<SlowMotionBullet> flight = bullet;
        for (int frame = 0; frame < 150 && flight && flight->flying(); ++frame)
            frames(1);
        EXPECT_FLOAT_EQ(engine->time().timeScale(), 1);
        EXPECT_EQ(headReceiver->hits, head ? 1 : 0);
        EXPECT_EQ(chestReceiver->hits, head ? 0 : 1);
        EXPECT_TRUE(!soldier || soldier->hitPoints < 2) << "a far hit kills";
        const DealerTally& firearm = DamageRecord::of(DamageDealer::PlayerFirearm);
        EXPECT_EQ(firearm.kills, 1);
        EXPECT_EQ(firearm.headShots, head ? 1 : 0);
        EXPECT_EQ(firearm.bodyShots, head ? 0 : 1);
        EXPECT_EQ(log().count(LogLevel::Error), 0u);
    }
    ScriptedInput* script = nullptr;
};

class TemplateDamageProbe : public Behaviour {
public:
    std::vector<float> damage;
    void Damage(float amount) { damage.push_back(amount); }
    static void describe(Describe<TemplateDamageProbe>& d) {
        d.op("Damage", &TemplateDamageProbe::Damage);
    }
};
}  // namespace

TEST_F(PlayerTemplate, WalksAndFires) {
    openYard(R"({"name": "Wall", "position": [0, 1.75, 12],
         "components": [{"type": "BoxCollider", "fields": {"size": [10, 4, 0.5]}}]})");
    auto* player = engine->findObjectOfType<playercontroller>();
    auto* selector = engine->findObjectOfType<weaponselector>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(selector, nullptr);
    auto* rifle = selector->Weapons[0]->gameObject().getComponent<genericShooter>();
    ASSERT_NE(rifle, nullptr);

    script->axis(ScriptedInput::At::frame(engine->time().frameCount() + 1), "Vertical", 1,
                 ScriptedInput::For::seconds(1));
    engine->runSeconds(1.2);
    EXPECT_GT(player->transform().position().z, 3);
    EXPECT_TRUE(selector->Weapons[0]->gameObject().activeSelf());

    const int before = rifle->currentammo;
    script->hold(ScriptedInput::At::frame(engine->time().frameCount() + 1),
                 ScriptedInput::For::seconds(0.5), "Fire1");
    engine->runSeconds(0.6);
    EXPECT_LT(rifle->currentammo, before);
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

TEST_F(PlayerTemplate, ThePlayerYardPlaysItsRound) {
    auto walk = std::make_unique<ScriptedInput>();
    ASSERT_TRUE(walk->addTimelineFile(engine->contentPath("input/player_yard.json"), &log()));
    engine->input().addSource(std::move(walk));
    ASSERT_TRUE(engine->openScene("Player Yard").ok());
    auto* player = engine->findObjectOfType<playercontroller>();
    auto* selector = engine->findObjectOfType<weaponselector>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(selector, nullptr);
    auto* rifle = selector->Weapons[0]->gameObject().getComponent<genericShooter>();
    const Vector3 start = player->transform().position();
    const int loaded = rifle->currentammo;
    engine->runSeconds(11);
    EXPECT_GT(glm::distance(player->transform().position(), start), 2) << "it walked its round";
    EXPECT_LT(rifle->currentammo, loaded) << "and fired";
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

TEST_F(PlayerTemplate, ThrowsAGrenadeAndStrikesWithItsRigs) {
    ClassRegistry::instance().add<TemplateDamageProbe>("TemplateDamageProbe");
    // A post at eye height just in front: the knife's reach, and in the grenade's way.
    openYard(R"({"name": "Post", "position": [0, 1.8, 1.3], "components": [
          {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}, {"type": "TemplateDamageProbe"}]})");
    auto* selector = engine->findObjectOfType<weaponselector>();
    ASSERT_NE(selector, nullptr);
    selector->grenade = 1;
    engine->runSeconds(1.2);  // the rifle is out and a second of the level has gone

    script->hold(ScriptedInput::At::frame(engine->time().frameCount() + 1),
                 ScriptedInput::For::seconds(0.1), "Melee");
    engine->runSeconds(0.2);
    auto& struck = engine->find("Post")->getComponent<TemplateDamageProbe>()->damage;
    EXPECT_EQ(struck.size(), 1u) << "the knife reaches the post in front";
    engine->runSeconds(1);  // the knife goes away again

    script->hold(ScriptedInput::At::frame(engine->time().frameCount() + 1),
                 ScriptedInput::For::seconds(0.1), "ThrowGrenade");
    engine->runSeconds(0.2);
    EXPECT_NE(engine->find("Grenade"), nullptr) << "the rig threw the grenade template";
    EXPECT_EQ(selector->grenade, 0) << "the throw spent the one grenade carried";

    engine->runSeconds(4);  // the first grenade has gone off
    ASSERT_EQ(engine->find("Grenade"), nullptr);
    script->hold(ScriptedInput::At::frame(engine->time().frameCount() + 1),
                 ScriptedInput::For::seconds(0.1), "ThrowGrenade");
    engine->runSeconds(0.2);
    EXPECT_EQ(engine->find("Grenade"), nullptr) << "none left to throw";
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

// The player starts every range with grenades to throw.
TEST_F(PlayerTemplate, TheRangesStartThePlayerWithGrenades) {
    for (const char* range : {"Firing Range", "Player Yard"}) {
        SCOPED_TRACE(range);
        ASSERT_TRUE(engine->openScene(range).ok());
        auto* selector = engine->findObjectOfType<weaponselector>();
        ASSERT_NE(selector, nullptr);
        EXPECT_GE(selector->grenade, 3);
    }
}

// Every weapon of the template carries the numbers of the guns table (content/guns.json, written
// with the template from the same rows), its own fire clip and sound, and its own model.
TEST_F(PlayerTemplate, EachWeaponHasItsRowOfTheGunsTable) {
    std::ifstream file(engine->contentPath("guns.json"));
    ASSERT_TRUE(file) << "run tools/make_content.py";
    const nlohmann::json guns = nlohmann::json::parse(file)["guns"];
    openScene(R"({"name": "Yard", "objects": [
        {"template": "Player", "name": "Player", "position": [0, 0.05, 0]}]})");
    auto* selector = engine->findObjectOfType<weaponselector>();
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->Weapons.size(), 16u);
    ASSERT_EQ(guns.size(), selector->Weapons.size()) << "one row per weapon";
    for (size_t index = 0; index < guns.size(); ++index) {
        const nlohmann::json& row = guns[index];
        const std::string name = row["name"];
        SCOPED_TRACE("weapon " + std::to_string(index) + " (" + name + ")");
        GameObject& weapon = selector->Weapons[index]->gameObject();
        EXPECT_EQ(weapon.name(), "Gun" + std::to_string(index));
        auto* gun = weapon.getComponent<genericShooter>();
        ASSERT_NE(gun, nullptr);
        EXPECT_FLOAT_EQ(gun->damage, row["damage"].get<float>());
        EXPECT_FLOAT_EQ(gun->range, row["range"].get<float>());
        EXPECT_FLOAT_EQ(gun->aimFOV, row["zoom"].get<float>());
        EXPECT_EQ(gun->currentammo, row["clip"].get<int>());
        EXPECT_EQ(gun->ammo, row["reserve"].get<int>());
        ASSERT_TRUE(gun->fireSound && gun->fireAnim);
        EXPECT_EQ(gun->fireSound->name(), row["sound"].get<std::string>());
        EXPECT_NEAR(gun->fireAnim->length(), 1.0f / row["rate"].get<float>(), 1e-3f)
            << "the fire clip paces the shots";
        // Its references point into its own node, not the rifle's.
        ASSERT_NE(gun->muzzle.get(), nullptr);
        EXPECT_EQ(&gun->muzzle->parent()->gameObject(), &weapon);
        Transform* model = weapon.transform().find("Model");
        ASSERT_NE(model, nullptr);
        auto* renderer = model->gameObject().getComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->mesh, "gun_" + name);
        EXPECT_TRUE(std::filesystem::exists(engine->contentPath("meshes/gun_" + name + ".json")));
    }
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

// Every gun's composed model loads and draws as itself, not as the placeholder of a bad file.
TEST_F(PlayerTemplate, EachGunModelLoads) {
    std::ifstream file(engine->contentPath("guns.json"));
    ASSERT_TRUE(file) << "run tools/make_content.py";
    nlohmann::json scene = nlohmann::json::parse(R"({"name": "Models", "objects": [
        {"name": "Camera", "components": [{"type": "Camera"}]}]})");
    const nlohmann::json guns = nlohmann::json::parse(file)["guns"];
    for (const nlohmann::json& row : guns) {
        nlohmann::json model =
            nlohmann::json::parse(R"({"components": [{"type": "MeshRenderer", "fields": {}}]})");
        model["name"] = row["name"];
        model["components"][0]["fields"]["mesh"] = "gun_" + row["name"].get<std::string>();
        scene["objects"].push_back(model);
    }
    ASSERT_EQ(scene["objects"].size(), 17u);
    openScene(scene.dump());
    frames(1);
    for (size_t i = 1; i < scene["objects"].size(); ++i) {
        const std::string name = scene["objects"][i]["name"];
        GameObject* model = engine->find(name);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_FALSE(model->getComponent<MeshRenderer>()->isPlaceholder()) << name;
    }
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

// Head part: the slow-motion bullet's 1000 is a head shot; a body part's 200 a body shot.
TEST_F(PlayerTemplate, AtASoldiersHeadItStartsTheSlowMotionBulletAndCountsAHeadShot) {
    expectFarShot(1.62f, true);
}

TEST_F(PlayerTemplate, AtASoldiersBodyItStartsTheSlowMotionBulletAndCountsABodyShot) {
    expectFarShot(1.1f, false);
}
