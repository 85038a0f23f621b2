// The Effects Lab as a tester meets it: the popup panel's mode arrows wrap round both ways and
// hand the mode, colour and push to the dummy's hit counter; the projectile panel's damage
// reaches new shells as a whole number, halves to even; the camera arrows wrap round its views
// and stay put with one; the preview shows on a Space release and hides once its trail is out;
// the lamps flicker within their limits, out of step.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "demo/guicamerascript.h"
#include "demo/guihpparticlescript.h"
#include "demo/guiprojectilesettingsscript.h"
#include "demo/lightflicker.h"
#include "enemies/projectilescript.h"
#include "enemies/projectileshooterscript.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/light.h"
#include "player/camerascript.h"
#include "player/hpparticlescript.h"
#include "player/playercollisionscript.h"
#include "support/engine_fixture.h"
#include "support/test_pointer.h"

using namespace kestrel;

namespace {

// The right-hand panels are addressed from the right edge of the screen, so the tests write x as
// kWidth minus an offset: kWidth - 140 is 1140. The height goes to the pointer when it is made.
constexpr float kHeight = 720, kWidth = 1280;

// Gives each test a scripted pointer and keyboard, added to the engine's input before a scene is
// opened. The constructor opens no scene, so a test must call openLab or openScene before it looks
// anything up with panel or componentOf.
class EffectsLab : public EngineTest {
protected:
    EffectsLab() {
        auto made = std::make_unique<TestPointer>(kHeight);
        pointer = made.get();
        engine->input().addSource(std::move(made));
        auto keys = std::make_unique<ScriptedInput>();
        script = keys.get();
        engine->input().addSource(std::move(keys));
    }
    void openLab() {
        // A fatal assertion in a helper returns from that helper alone, so each caller wraps the
        // call in ASSERT_NO_FATAL_FAILURE to stop as well. Without it the frame below would run on
        // a scene that did not open.
        ASSERT_NO_FATAL_FAILURE(openScene(""));
        frames(1);
    }
    void openScene(const std::string& json) {
        // Empty text opens the lab by its name; other text is taken as a whole scene, with
        // lab.json as its label.
        const Status opened = json.empty() ? engine->openScene("Effects Lab")
                                           : engine->openSceneText(json, "lab.json");
        ASSERT_TRUE(opened) << opened.message();
    }
    template <class T>
    T& panel() {
        T* found = engine->findObjectOfType<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // A press and release on the middle of a GUI rectangle (x, y, width, height; y down), then
    // the pass that acts on the new value.
    void click(float x, float y, float width, float height) {
        // The press and the release each get a frame, so the GUI sees the button go down and come
        // up on the same spot. For a rectangle at 20, 140 of 50 by 25 that spot is 45, 152.5.
        pointer->at(x + width / 2, y + height / 2, true);
        frames(1);
        pointer->at(x + width / 2, y + height / 2, false);
        frames(2);
    }
    // Holds the pointer down at the start, the halfway point and the end, one frame each, then
    // lets go at the end. From 30 to 119 it passes 30, 74.5 and 119, so the slider sees a movement
    // and not just a jump.
    void drag(float fromX, float toX, float y) {
        for (float x : {fromX, (fromX + toX) / 2, toX}) {
            pointer->at(x, y, true);
            frames(1);
        }
        pointer->at(toX, y, false);
        frames(1);
    }
    template <class T>
    T* componentOf(const char* path) {
        // A path that leads nowhere fails the test and gives null; callers that go on to use the
        // result several times assert on it first.
        GameObject* object = engine->find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->getComponent<T>() : nullptr;
    }

    // Borrowed pointers: the constructor moved both sources into the engine's input, which owns
    // them from then on.
    TestPointer* pointer = nullptr;
    ScriptedInput* script = nullptr;
};

// One click on an arrow: the mode it starts from, the arrow, and the mode and label expected after
// it.
struct ModeStep {
    int from;
    const char* arrow;  // "<--" or "-->"
    int to;
    const char* name;
};

TEST_F(EffectsLab, TheModeArrowsWrapBothWaysAndHandTheModeToTheHitCounter) {
    ASSERT_NO_FATAL_FAILURE(openLab());
    auto& hp = panel<GUIHPParticleScript>();
    PlayerCollisionScript* counter = componentOf<PlayerCollisionScript>("Target dummy");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(hp.CR, 0.25f) << "the custom colour starts lime";
    EXPECT_EQ(hp.CG, 1.0f);
    EXPECT_EQ(hp.CB, 0.0f);
    // The modes run from 0 to 3. The first two rows are the wraps, 0 back to 3 and 3 on to 0; the
    // others are plain steps. The last row must end in mode 3, because the checks after the loop
    // need both the colour and the push handed over.
    const ModeStep steps[] = {
        {0, "<--", 3, "Custom Color & Force"}, {3, "-->", 0, "Default Color & Force"},
        {0, "-->", 1, "Custom Color"},         {1, "-->", 2, "Custom Force"},
        {2, "<--", 1, "Custom Color"},         {2, "-->", 3, "Custom Color & Force"},
    };
    for (const ModeStep& step : steps) {
        SCOPED_TRACE(std::to_string(step.from) + " " + step.arrow);
        // Setting the mode directly makes each row independent of the one before; the frame lets
        // the panel run with it before the click.
        hp.ChangeHPType = step.from;
        frames(1);
        // The two arrows are the same size and share a row, so only x differs: 20 for back, 70 for
        // on.
        click(step.arrow[0] == '<' ? 20 : 70, 140, 50, 25);
        EXPECT_EQ(hp.ChangeHPType, step.to);
        EXPECT_EQ(hp.HPParticleTypeName, step.name);
        EXPECT_EQ(int(counter->ChangeHPType), step.to);
    }
    // Mode 3 hands over both the colour and the push.
    EXPECT_EQ(counter->CustomColor.r, 0.25f);
    EXPECT_EQ(counter->CustomColor.g, 1.0f);
    EXPECT_EQ(counter->CustomColor.b, 0.0f);
    EXPECT_EQ(counter->CustomForce.y, 250.0f);
    EXPECT_EQ(counter->CustomForceScatter, 50.0f);
    // Its force scatter slider sits in the force block at 260: dragged to its right end.
    drag(30, 119, 260 + 100 + 12);
    // The slider is set from a pixel position, so its end is only met within a tolerance. The next
    // check compares the counter with the panel's own value instead of 100, so the handover itself
    // must be exact.
    EXPECT_NEAR(hp.ForceScatter, 100, 1.5f);
    EXPECT_EQ(counter->CustomForceScatter, hp.ForceScatter);
}

TEST_F(EffectsLab, TheFadeSpeedReachesPopupsMadeFromThenOn) {
    ASSERT_NO_FATAL_FAILURE(openLab());
    // Made before the speed changes, this popup is the control: it must still have 2.5 at the end,
    // while the later one gets 7.
    GameObject* before = engine->instantiate("HPPopup");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->getComponent<HPParticleScript>()->FadeSpeed, 2.5f);
    panel<GUIHPParticleScript>().FadeSpeed = 7;
    // The panel needs a frame to run between the new speed and the next popup.
    frames(1);
    GameObject* after = engine->instantiate("HPPopup");
    EXPECT_EQ(after->getComponent<HPParticleScript>()->FadeSpeed, 7.0f);
    EXPECT_EQ(before->getComponent<HPParticleScript>()->FadeSpeed, 2.5f);
}

// The raw value set on the panel, and the damage a shell made after that must carry.
struct DamageCase {
    float slider;
    float carried;
};

TEST_F(EffectsLab, ShellsCarryTheDamageAsAWholeNumberHalvesToEven) {
    ASSERT_NO_FATAL_FAILURE(openLab());
    auto& settings = panel<GUIProjectileSettingsScript>();
    // The halves tell the rounding rules apart: 2.5 to 2 and 3.5 to 4 is halves to even, where
    // rounding away from zero would give 3 and 4, and cutting off the fraction 2 and 3. For -0.5 a
    // negative zero would pass too, since it compares equal to 0.
    for (DamageCase c : {DamageCase{-0.5f, 0},
                         {9.6f, 10},
                         {2.5f, 2},
                         {3.5f, 4},
                         {-2.5f, -2},
                         {-1, -1},
                         {0.4f, 0},
                         {-10, -10}}) {
        SCOPED_TRACE(c.slider);
        settings.Damage = c.slider;
        frames(1);
        EXPECT_EQ(settings.Damage, c.slider) << "the panel keeps the raw value";
        GameObject* shell = engine->instantiate("LabShell");
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->getComponent<ProjectileScript>()->Damage, c.carried);
        // The probe shells are removed so that they do not mix with the launcher's own: the one
        // made at 3.5 also carries 4 and would count below.
        engine->destroy(*shell);
    }
    // The launcher's own shells carry it too, and fire at the panel's rate.
    settings.Damage = 3.5f;
    frames(60);
    int carried = 0;
    // Shells launched under an earlier setting may still be flying, so this counts those that
    // carry 4, which is 3.5 rounded, and asks for at least one.
    for (ProjectileScript* shell : engine->findObjectsOfType<ProjectileScript>())
        carried += shell->Damage == 4;
    EXPECT_GT(carried, 0);
    EXPECT_EQ(componentOf<ProjectileShooterScript>("Launcher")->Rate, settings.Rate);
}

TEST_F(EffectsLab, TheSlidersRunFromTheirLeftToTheirRightEnds) {
    ASSERT_NO_FATAL_FAILURE(openLab());
    auto& settings = panel<GUIProjectileSettingsScript>();
    // Rate of fire: 0.75 s at the left, 0.05 s at the right.
    drag(kWidth - 100, kWidth - 131, 172);
    // This slider runs downwards from left to right. The two drags end 102 pixels apart for a
    // range of 0.7, about 0.007 a pixel, so the tolerance allows for roughly three pixels.
    EXPECT_NEAR(settings.Rate, 0.75f, 0.02f);
    drag(kWidth - 100, kWidth - 29, 172);
    EXPECT_NEAR(settings.Rate, 0.05f, 0.02f);
    EXPECT_EQ(componentOf<ProjectileShooterScript>("Launcher")->Rate, settings.Rate);
    // Damage or heal: -10 to 10.
    drag(kWidth - 80, kWidth - 29, 212);
    EXPECT_NEAR(settings.Damage, 10, 0.3f);
    // The fade speed: 0.1 to 10.
    drag(70, 21, 92);
    EXPECT_NEAR(panel<GUIHPParticleScript>().FadeSpeed, 0.1f, 0.2f);
}

TEST_F(EffectsLab, TheCameraArrowsWrapRoundTheViews) {
    ASSERT_NO_FATAL_FAILURE(openLab());
    CameraScript* rig = componentOf<CameraScript>("Main Camera");
    ASSERT_NE(rig, nullptr);
    // The wrap checks below take 2 as the last index, which is right only with three views.
    ASSERT_EQ(rig->CameraViews.size(), 3u);
    click(kWidth - 140, 40, 50, 25);
    EXPECT_EQ(rig->CameraViewNum, 2) << "back from the first view: the last";
    click(kWidth - 90, 40, 50, 25);
    EXPECT_EQ(rig->CameraViewNum, 0) << "on from the last view: the first";
    click(kWidth - 90, 40, 50, 25);
    EXPECT_EQ(rig->CameraViewNum, 1);
    // The rig glides toward the chosen view.
    const Vector3 side = engine->find("Views/Side")->transform().position();
    // Measured after the click's own frames, so part of the glide may be done already; the next 60
    // frames must still more than halve what is left.
    const float away = glm::length(rig->transform().position() - side);
    frames(60);
    EXPECT_LT(glm::length(rig->transform().position() - side), away / 2);
}

TEST_F(EffectsLab, WithOneViewBothCameraArrowsKeepIt) {
    // One view, a rig that lists only that view, and a panel pointed at the rig through CS. With a
    // single entry both wraps lead from 0 back to 0.
    ASSERT_NO_FATAL_FAILURE(openScene(R"({"name": "One view", "objects": [
        {"name": "Only", "position": [0, 2, -5]},
        {"name": "Rig", "components": [{"type": "Camera"},
            {"type": "CameraScript", "fields": {"CameraViews": [{"ref": "Only"}]}}]},
        {"name": "Panel", "components": [
            {"type": "GUICameraScript", "fields": {"CS": {"ref": "Rig"}}}]}]})"));
    frames(1);
    CameraScript* rig = componentOf<CameraScript>("Rig");
    click(kWidth - 140, 40, 50, 25);
    EXPECT_EQ(rig->CameraViewNum, 0);
    click(kWidth - 90, 40, 50, 25);
    EXPECT_EQ(rig->CameraViewNum, 0);
}

TEST_F(EffectsLab, SpaceReleasedShowsThePreviewUntilItsTrailIsOutEachTime) {
    ASSERT_NO_FATAL_FAILURE(openLab());
    GameObject* projectile = nullptr;
    // Ends with the last child of Preview, or null if it has none, which the assertion below
    // catches.
    for (Transform* child : engine->find("Preview")->transform().children())
        projectile = &child->gameObject();
    ASSERT_NE(projectile, nullptr);
    EXPECT_FALSE(projectile->activeSelf());
    // The second round shows that a preview which has hidden itself can be shown again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Script times are absolute frame numbers, so the press is set from the current count; a
        // fixed number would already be past in the second round.
        script->key(ScriptedInput::At::frame(engine->time().frameCount() + 1), Key::Space,
                    ScriptedInput::For::frames(2));
        frames(5);  // held, then released
        EXPECT_TRUE(projectile->activeSelf());
        frames(60);
        EXPECT_TRUE(projectile->activeSelf()) << "its trail still burns a second later";
        // The round has then run 5 + 60 + 120 = 185 frames, a little over 3 s, against 1.5 + 0.8 =
        // 2.3 s for the trail and its sparks. The check before it comes at 65 frames, still inside
        // the 1.5 s.
        frames(120);  // the trail's 1.5 s and its last sparks' 0.8 s are over
        EXPECT_FALSE(projectile->activeSelf());
    }
}

TEST_F(EffectsLab, LightsFlickerWithinTheirLimitsOutOfStep) {
    // Builds six lamps, Lamp 0 to Lamp 5, with the same components and no fields set, so a
    // difference between them cannot come from the scene's settings.
    std::string lights;
    for (int n = 0; n < 6; ++n)
        lights += std::string(n ? "," : "") + R"({"name": "Lamp )" + std::to_string(n) +
                  R"(", "components": [{"type": "Light"}, {"type": "Lightflicker"}]})";
    ASSERT_NO_FATAL_FAILURE(openScene(R"({"name": "Lamps", "objects": [)" + lights + "]}"));
    const std::vector<Light*> lamps = engine->findObjectsOfType<Light>();
    ASSERT_EQ(lamps.size(), 6u);
    // The starting values lie far outside the limits checked below, so the first frame replaces
    // both.
    std::vector<float> low(6, 100), high(6, -100);
    int apart = 0;
    for (int frame = 0; frame < 1800; ++frame) {  // half a minute
        frames(1);
        for (size_t i = 0; i < lamps.size(); ++i) {
            low[i] = std::min(low[i], lamps[i]->intensity);
            high[i] = std::max(high[i], lamps[i]->intensity);
        }
        // Adds 1 for each frame in which the first two lamps differ by more than 0.1; the 900
        // asked for below is half of the 1800 frames.
        apart += std::abs(lamps[0]->intensity - lamps[1]->intensity) > 0.1f;
    }
    for (size_t i = 0; i < lamps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(low[i], 0.5f);
        EXPECT_LE(high[i], 2.5f);
        // A lamp stuck at one brightness would pass both limit checks, so its range must also
        // exceed 0.5 of the 2.0 they allow.
        EXPECT_GT(high[i] - low[i], 0.5f) << "it flickers";
    }
    EXPECT_GT(apart, 900) << "two lamps out of step most of the time";
}

}  // namespace
