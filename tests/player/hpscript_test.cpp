// Hit-point popups: the text, colour and push of each ChangeHP form, the fade and self-removal of
// a popup, and projectile hits shown in the five styles.

#include "player/hpscript.h"

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/template_library.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"
#include "player/hpparticlescript.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// Changes counters' hit points, by direct calls and by falling projectiles, and checks the popup
// that results. load() registers this template under the name the counters' HPParticle field gives
// and then opens the scene, so it has to run before a test uses counter. popup() and label()
// search the live scene at each call instead of keeping pointers, so they follow popups as they
// come and go.
const char* kPopup = R"({"name": "HPPopup", "components": [
    {"type": "FaceCamera"}, {"type": "Rigidbody", "fields": {"useGravity": false}},
    {"type": "HPParticleScript"}],
  "children": [{"name": "HPLabel", "components": [{"type": "TextMesh"}]}]})";

class HitPointPopups : public EngineTest {
protected:
    // The extra text lands inside the objects array right after Counter, so it must begin with a
    // comma; empty text leaves Counter as the last object.
    void load(const std::string& extra = "") {
        ASSERT_TRUE(engine->templates().add("HPPopup", kPopup).ok());
        openScene(R"({"name": "Popups", "objects": [
            {"name": "Main Camera", "position": [0, 1, -5]},
            {"name": "Counter", "components": [{"type": "HPScript", "fields": {
                "HPParticle": "HPPopup", "HP": 100}}]})" +
                  extra + "]}");
        counter = engine->findObjectOfType<HPScript>();
        ASSERT_NE(counter, nullptr);
    }
    // The newest popup, or null.
    GameObject* popup() const {
        auto all = engine->findObjectsOfType<HPParticleScript>();
        return all.empty() ? nullptr : &all.back()->gameObject();
    }
    // Dereferences popup() unchecked, so a popup must exist when this is called.
    TextMesh& label() const {
        return *popup()->transform().find("HPLabel")->gameObject().getComponent<TextMesh>();
    }

    HPScript* counter = nullptr;
};

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

}  // namespace

TEST_F(HitPointPopups, NumbersCarryTheirSignAndSignColour) {
    struct Case {
        float delta;
        const char* text;
        Color color;
    };
    load();
    // Runs along with the counter, which is not reset between cases: 100, 75, 85, 85, 87.5.
    float expected = 100;
    // Zero marks the boundary: it gets no sign and the red of a loss, so green needs a change
    // above 0.
    for (Case c :
         {Case{-25, "-25", kRed}, {10, "+10", kGreen}, {0, "0", kRed}, {2.5f, "+2.5", kGreen}}) {
        SCOPED_TRACE(c.delta);
        counter->ChangeHP(c.delta, {1, 2, 3});
        expected += c.delta;
        EXPECT_FLOAT_EQ(counter->HP, expected);
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(label().text, c.text);
        EXPECT_EQ(label().color, c.color);
        EXPECT_EQ(popup()->transform().position(), Vector3(1, 2, 3));
        EXPECT_EQ(popup()->getComponent<FaceCamera>()->target.get(), engine->find("Main Camera"));
        // Clears the old popup before the next change, so the null check above cannot pass on a
        // leftover.
        engine->destroy(*popup());
        frames(1);
    }
}

TEST_F(HitPointPopups, TheBareChangeShowsNothing) {
    load();
    counter->ChangeHP(5);
    EXPECT_FLOAT_EQ(counter->HP, 105);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(HitPointPopups, GivenColourTextAndPushReplaceTheDefaults) {
    load();
    // The half alpha shows that the whole colour is taken over, opacity included; it is read
    // before a frame runs, so no fading has touched it.
    const Color blue{0, 0, 1, 0.5f};
    counter->ChangeHP(-3, {}, blue, std::string("ouch"));
    EXPECT_EQ(label().text, "ouch");
    EXPECT_EQ(label().color, blue);
    engine->destroy(*popup());
    frames(1);

    // No colour is given in this form, so the gain of 7 still shows in green.
    counter->ChangeHP(7, {}, Vector3(0, 0, 50), 0.0f, std::string("push"));
    EXPECT_EQ(label().text, "push");
    EXPECT_EQ(label().color, kGreen);
    GameObject* pushed = popup();
    engine->runSeconds(0.1);
    EXPECT_GT(pushed->transform().position().z, 0.01f) << "pushed along the given force";
    EXPECT_NEAR(pushed->transform().position().y, 0, 1e-4) << "no scatter, no default lift";
}

TEST_F(HitPointPopups, ThePopupFadesByAFixedFractionAndRemovesItself) {
    load();
    counter->ChangeHP(-1, {});
    auto* fade = popup()->getComponent<HPParticleScript>();
    // The extra microsecond carries the clock just past the step boundary, so rounding cannot
    // leave the step out. Opacity goes from 1 to 0.98.
    engine->runSeconds(0.02 + 1e-6);  // one physics step of 0.02 s
    EXPECT_NEAR(fade->Alpha, 0.98f, 1e-5);
    EXPECT_NEAR(label().color.a, 0.98f, 1e-5);

    fade->FadeSpeed = 50;  // 50 × 0.02 = 1: all opacity goes in one step
    engine->runSeconds(0.02);
    frames(1);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(HitPointPopups, ProjectileHitsShowInTheChosenStyle) {
    // A projectile dropped onto a counter that shows hits; only the tag "Projectile" counts.
    auto scene = [](const char* style, const char* tag) {
        // DAMAGE stands unquoted so that the text put in its place reads as a JSON number. Target
        // sets no HP and is expected to count from 0.
        return std::string(R"(, {"name": "Target", "components": [
            {"type": "BoxCollider", "fields": {"size": [4, 1, 4]}},
            {"type": "HPScript", "fields": {"HPParticle": "HPPopup"}},
            {"type": "PlayerCollisionScript", "fields": {"ChangeHPType": ")") +
               style + R"(", "CustomColor": [0, 0, 1, 1], "CustomForce": [0, 0, 0]}}]},
          {"name": "Shell", "tag": ")" +
               tag + R"(", "position": [0, 2, 0], "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.2}}, {"type": "Rigidbody"},
            {"type": "ProjectileScript", "fields": {"Damage": DAMAGE}}]})";
    };
    struct Case {
        const char* style;
        const char* tag;
        const char* damage;
        const char* text;  // null: no popup
        Color color;
    };
    // The first row's text replaces the number, the blue rows override the sign's colour for a
    // gain and a loss alike, and the last row differs from the second in its tag alone.
    for (Case c : {Case{"CustomText", "Projectile", "0", "Custom Text", kRed},
                   {"Normal", "Projectile", "-40", "-40", kRed},
                   {"CustomColor", "Projectile", "15", "+15", {0, 0, 1, 1}},
                   {"CustomColorandForce", "Projectile", "-5", "-5", {0, 0, 1, 1}},
                   {"Normal", "Untagged", "-40", nullptr, kRed}}) {
        SCOPED_TRACE(std::string(c.style) + " " + c.tag);
        std::string extra = scene(c.style, c.tag);
        // The search is case-sensitive, so it passes over the field name "Damage" and finds the
        // placeholder.
        extra.replace(extra.find("DAMAGE"), 6, c.damage);
        load(extra);
        // This scene holds two HPScripts, so the one that is hit is fetched by its object's name,
        // not through counter.
        auto* target = engine->find("Target")->getComponent<HPScript>();
        // Long enough for the fall, yet short enough that the popup, losing 0.02 of its opacity
        // per 0.02 s step, has not faded out.
        engine->runSeconds(1.5);
        if (!c.text) {
            EXPECT_EQ(popup(), nullptr);
            EXPECT_FLOAT_EQ(target->HP, 0);
            continue;
        }
        EXPECT_FLOAT_EQ(target->HP, std::stof(c.damage));
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(label().text, c.text);
        const Color shown = label().color;  // its alpha has been fading since the hit
        EXPECT_EQ(Vector3(shown.r, shown.g, shown.b), Vector3(c.color.r, c.color.g, c.color.b));
        // The box is 1 high and centred on the origin, so its top, where the shell lands, is at
        // 0.5.
        EXPECT_NEAR(popup()->transform().position().y, 0.5f, 0.3f) << "at the point of contact";
    }
}
