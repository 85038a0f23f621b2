// What the player sees from its own eye in the shipped scenes: its body left out of its cameras,
// the gun in hand (and only that) on the weapon camera with the muzzle flash while firing and the
// next gun after a switch, and the HUD: clip and reserve, grenades, hit points, the pain flash
// and a crosshair opened exactly as far as the bullets spread on the screen.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/profile/profile_store.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "player/crosshair.h"
#include "player/genericshooter.h"
#include "player/playercontroller.h"
#include "player/weaponselector.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// Opens the shipped scenes in a real engine, drives the player with scripted input and reads the
// result back from the renderer's last frame, the HUD objects and the log. open() must run before
// the other helpers, since it fills in the script and selector pointers they and the tests use.
// Input is queued for the coming frame, frames are run, and only then are draw batches or texts
// compared with the state of the selector and guns. One test runs once per scene; the others use a
// single scene.
constexpr const char* kEye = "Player/Look/Main Camera";
constexpr const char* kWeaponCamera = "Player/Look/Main Camera/WeaponCam";

// Drawing checks compare world positions: an object counts as drawn when an instance in the pass
// has its origin where the object's transform stands.
class FirstPersonView : public EngineTest {
protected:
    void open(const std::string& scene) {
        // Written before the scene opens, so whatever reads this key while the scene starts finds
        // 0 and not a value left in the profile.
        engine->profile().setInt("Gunslteded", 0);
        auto input = std::make_unique<ScriptedInput>();
        // The raw pointer is taken before the move: the engine's input owns the source from then
        // on, and the tests keep only this view of it to queue presses.
        script = input.get();
        engine->input().addSource(std::move(input));
        ASSERT_TRUE(engine->openScene(scene).ok());
        selector = engine->findObjectOfType<weaponselector>();
        ASSERT_NE(selector, nullptr);
        engine->runSeconds(1);  // the rifle is out
    }
    // Input is timed for the frame after the current one, because the current frame has already
    // run and a press placed on it could be missed.
    ScriptedInput::At next() const {
        return ScriptedInput::At::frame(engine->time().frameCount() + 1);
    }
    Camera& camera(const char* path) { return *engine->find(path)->getComponent<Camera>(); }
    const Frame& frame() { return engine->subsystem<Renderer>().lastFrame(); }
    // Where the weapon camera's pass draws things: one point per instance.
    std::vector<Vector3> weaponPass() {
        std::vector<Vector3> at;
        // A non-fatal check, since a function that returns a value cannot use the ASSERT macros.
        // The weapon camera's pass is then taken as the last one, which holds as long as it draws
        // after the eye.
        EXPECT_EQ(frame().passes.size(), 2u) << "the eye, then the weapon camera";
        for (const DrawBatch& batch : frame().passes.back().batches)
            for (const InstanceData& instance : batch.instances)
                at.push_back(Vector3(instance.model[3]));
        return at;
    }
    // A wrong path fails the test here and yields the origin, so the comparison that called it can
    // still finish instead of following a null pointer.
    Vector3 worldOf(const std::string& path) {
        GameObject* object = engine->find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->transform().position() : Vector3(0);
    }
    // Goes from the selector's weapon list to the shooter on the same object. The index must be
    // inside the list; nothing checks it here.
    genericShooter& gun(int index) {
        return *selector->Weapons[size_t(index)]->gameObject().getComponent<genericShooter>();
    }
    std::string text(const std::string& path) {
        return engine->find(path)->getComponent<Text>()->text;
    }

    // Owned by the engine's input once open() has handed it over.
    ScriptedInput* script = nullptr;
    weaponselector* selector = nullptr;
};

class EachScene : public FirstPersonView, public testing::WithParamInterface<const char*> {};

// Sorts the scene's renderers by where they hang: under the eye, elsewhere under the player, or in
// the world. The layer of each must then be drawn by the weapon camera only, by neither camera, or
// by the eye only.
TEST_P(EachScene, ThePlayersCamerasLeaveOutItsBodyAndTheWeaponCameraDrawsOnlyTheGunInHand) {
    open(GetParam());
    Camera &eye = camera(kEye), &weapon = camera(kWeaponCamera);
    const Transform& player = engine->find("Player")->transform();
    const Transform& eyeNode = eye.transform();
    int held = 0, world = 0;  // and the player's own body, where the scene draws one
    for (MeshRenderer* mesh : engine->findObjectsOfType<MeshRenderer>(true)) {
        const Transform& node = mesh->transform();
        const int layer = mesh->gameObject().layer();
        SCOPED_TRACE(mesh->gameObject().name() + " on layer " + std::to_string(layer));
        // The eye is itself a descendant of the player, so this test has to come first. With the
        // two branches swapped, the guns would count as body and be expected on neither camera.
        if (node.isChildOf(eyeNode)) {
            ++held;
            EXPECT_TRUE(weapon.draws(layer) && !eye.draws(layer));
        } else if (node.isChildOf(player)) {
            EXPECT_FALSE(weapon.draws(layer) || eye.draws(layer));
        } else {
            ++world;
            EXPECT_TRUE(eye.draws(layer) && !weapon.draws(layer));
        }
    }
    // These lower bounds keep the loop from passing on nothing: if no renderer were found, none of
    // the layer checks would have run. The body is not counted, because a scene may draw none.
    EXPECT_GE(held, 16) << "every gun has its model";
    EXPECT_GT(world, 10);
    // In the frame: the weapon camera draws the rifle's model and nothing else.
    EXPECT_EQ(weaponPass(), std::vector<Vector3>{worldOf("Player/Look/Main Camera/Gun0/Model")});
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, EachScene,
                         testing::Values("Firing Range", "Player Yard", "Physics Sandbox",
                                         "Industrial_map"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             // Test names may hold only letters, digits and underscores, so
                             // "Firing Range" becomes "FiringRange" while "Industrial_map" stays
                             // as it is.
                             std::string name = param.param;
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(FirstPersonView, FiringShowsTheMuzzleFlashAndASwitchPutsTheNextGunInHand) {
    open("Player Yard");
    Transform& flash = *gun(0).muzzle.get();
    // At 60 frames a second, 0.4 s of held trigger is the 24 frames the loop below looks at one by
    // one.
    script->hold(next(), ScriptedInput::For::seconds(0.4), "Fire1");
    int flashFrames = 0, frames = 0;
    for (; frames < 24; ++frames) {
        engine->runFrames(1);
        std::vector<Vector3> drawn = weaponPass();
        // An exact match is wanted: the flash counts as drawn only if an instance's origin equals
        // its world position. Comparing that with its active state catches both a flash drawn
        // while hidden and one shown but not drawn.
        const bool drawsFlash =
            std::find(drawn.begin(), drawn.end(), flash.position()) != drawn.end();
        EXPECT_EQ(drawsFlash, flash.gameObject().activeInHierarchy());
        flashFrames += drawsFlash;
    }
    EXPECT_GE(flashFrames, 2) << "a flash of 0.05 s for every shot";
    // After the loop frames is 24, so at least one of the frames must have been without a flash.
    EXPECT_LT(flashFrames, frames) << "and dark between the shots";

    engine->runSeconds(1.2);  // past the first moment a switch is allowed
    script->press(next(), "CycleWeapons");
    engine->runSeconds(0.7);
    // One press takes the selector from weapon 0 to index 15, so the next gun in hand is not
    // simply the next index.
    EXPECT_EQ(selector->currentWeapon, 15);
    EXPECT_EQ(weaponPass(), std::vector<Vector3>{worldOf("Player/Look/Main Camera/Gun15/Model")})
        << "the sidearm in hand, the rifle put away";
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

TEST_F(FirstPersonView, TheHudShowsClipAndReserveGrenadesHitPointsAndThePainFlash) {
    open("Player Yard");
    EXPECT_EQ(text("Player/PlayerHUD/Ammo"), "20 / 200") << "the rifle's reserve, not an empty one";
    script->hold(next(), ScriptedInput::For::seconds(0.3), "Fire1");
    engine->runSeconds(0.5);
    // Fatal, because with a full clip the text comparison below would pass without showing that
    // the HUD follows the shots. Firing lowers the clip alone; the reserve stays at 200.
    ASSERT_LT(gun(0).currentammo, 20);
    EXPECT_EQ(text("Player/PlayerHUD/Ammo"), std::to_string(gun(0).currentammo) + " / 200");

    EXPECT_EQ(text("Player/PlayerHUD/Grenades/Count"), std::to_string(selector->grenade));
    // Set directly on the selector, so the HUD has to pick up the number by itself within one
    // frame, without a throw or a pickup to announce it.
    selector->grenade = 7;
    frames(1);
    EXPECT_EQ(text("Player/PlayerHUD/Grenades/Count"), "7");

    auto* player = engine->findObjectOfType<playercontroller>();
    // Starting from full hit points makes the text read 100, so that after the hit a value below
    // 100 can only come from the damage.
    player->hitpoints = player->maxhitpoints;
    frames(1);
    EXPECT_EQ(text("Player/PlayerHUD/Health/Value"), "100");
    GameObject* flash = player->PainFadeObject.get();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->name(), "PainFlash");
    EXPECT_FALSE(flash->activeSelf()) << "hidden until a hit";
    player->Damage(100);
    frames(3);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_GT(flash->getComponent<Image>()->color.a, 0.1f);
    EXPECT_GT(flash->getComponent<Image>()->color.r, 0.5f) << "a red flash";
    EXPECT_LT(std::stof(text("Player/PlayerHUD/Health/Value")), 100);
    // An unset reference may be reported as a mere warning, which the error count below would not
    // see, so the lines are searched for the field's name.
    for (const LogLine& line : log().lines())
        EXPECT_EQ(line.text.find("PainFadeObject"), std::string::npos) << line.text;
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

TEST_F(FirstPersonView, TheCrosshairOpensAsFarAsTheBulletsSpreadOnTheScreen) {
    open("Player Yard");
    auto* cross = engine->findObjectOfType<Crosshair>();
    ASSERT_NE(cross, nullptr);
    EXPECT_TRUE(cross->gameObject().activeSelf()) << "shown from the hip";
    Camera& eye = camera(kEye);
    const Vector2 screen = engine->subsystem<UiSystem>().screenSize();
    // A bullet at the edge of the spread, a metre ahead: where the eye sees it on the screen.
    auto edgeInPixels = [&](float spread) {
        // Screen y grows downwards, so a point above the centre has the smaller y and the
        // difference is positive. With a vertical field of view of 90 degrees and a screen 720
        // high, a spread of 0.1 lands 36 pixels above the centre.
        const Transform& view = eye.transform();
        Vector3 point = view.position() + view.forward() + view.up() * spread;
        Vector3 seen = eye.worldToScreenPoint(point, int(screen.x), int(screen.y));
        return screen.y / 2 - seen.y;
    };
    // Turns canvas units into screen pixels. On a screen 1080 high the scale is 1.5, so a gap of
    // 10 units covers 15 pixels.
    const float scale = screen.y / 720;  // the canvas is made for 1280 x 720
    EXPECT_NEAR(cross->gap() * scale, edgeInPixels(gun(0).spreadNormal), 0.5f);
    RectTransform* up =
        engine->find("Player/PlayerHUD/Crosshair/Up")->getComponent<RectTransform>();
    // The lower edge of the upper arm, its y plus its height, is the end nearest the centre and
    // must lie one gap above the middle of the screen.
    EXPECT_NEAR(up->screenRect().y + up->screenRect().height, screen.y / 2 - cross->gap() * scale,
                1.0f)
        << "the arm's inner end sits at the gap";

    // A wider spread opens it as far; aiming takes it away.
    gun(0).spreadNormal *= 2;
    // The crosshair has to notice the doubled spread during these frames; nothing tells it of the
    // change.
    frames(2);
    EXPECT_NEAR(cross->gap() * scale, edgeInPixels(gun(0).spreadNormal), 0.5f);
    script->hold(next(), ScriptedInput::For::seconds(1), "Aim");
    frames(5);
    EXPECT_FALSE(cross->gameObject().activeSelf());
}

}  // namespace
