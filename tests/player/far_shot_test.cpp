// A far shot at a soldier: the shipped player aims its rifle at a soldier 40 m away, beyond the
// reach of the ray-cast bullet, and fires once. The soldier's parts are flesh, so the shot starts
// the slow-motion bullet; the part it strikes tells its receiver (head or body) and the kill is
// the player's firearm's, as a head shot or a body shot.

#include <cmath>
#include <memory>
#include <string>

#include "enemies/characterdamage.h"
#include "enemies/damage_dealer.h"
#include "kits/bulletcam/slow_motion_bullet.h"
#include "kits/weapons/camera_look.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/profile/profile_store.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "player/hit_box.h"
#include "player/hit_head.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

class FarShot : public EngineTest {
protected:
    // The player at the origin facing +z, a soldier 40 m ahead facing away, the rifle in hand.
    void openRange() {
        engine->profile().setInt("Gunslteded", 0);
        auto input = std::make_unique<ScriptedInput>();
        script = input.get();
        engine->input().addSource(std::move(input));
        openScene(R"({"name": "Range", "objects": [
            {"name": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
            {"template": "Soldier", "name": "Soldier", "position": [0, 0, 40]},
            {"template": "Player", "name": "Player", "position": [0, 0.05, 0]}]})");
        engine->runSeconds(1);  // the rifle is out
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
    // Aims `height` above the soldier's feet, fires once and follows the bullet to its end.
    void expectFarShot(float height, bool head) {
        openRange();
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

}  // namespace

// Head part: the slow-motion bullet's 1000 is a head shot; a body part's 200 a body shot.
TEST_F(FarShot, AtASoldiersHeadItStartsTheSlowMotionBulletAndCountsAHeadShot) {
    expectFarShot(1.62f, true);
}

TEST_F(FarShot, AtASoldiersBodyItStartsTheSlowMotionBulletAndCountsABodyShot) {
    expectFarShot(1.1f, false);
}
