/*
 * Each ChangeHP() overload with a position packs its force, scatter and optional colour and text
 * into a Popup and hands it to show(), which changes HP and builds the floating number. What the
 * caller leaves out comes from the default force fields or is worked out from Delta.
 */
#include "player/hpscript.h"

#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"

using namespace kestrel;

namespace {
const Color kGain{0, 1, 0, 1};
const Color kLoss{1, 0, 0, 1};
}  // namespace

void HPScript::describe(Describe<HPScript>& d) {
    d.field("HP", &HPScript::HP)
        .field("HPParticle", &HPScript::HPParticle)
        .field("DefaultForce", &HPScript::DefaultForce)
        .field("DefaultForceScatter", &HPScript::DefaultForceScatter);
}

// Without a position only the counter changes and no popup is made.
void HPScript::ChangeHP(float Delta) {
    HP += Delta;
}

void HPScript::ChangeHP(float Delta, Vector3 Position) {
    show(Delta, Position, {DefaultForce, DefaultForceScatter, nullptr, nullptr});
}
void HPScript::ChangeHP(float Delta, Vector3 Position, Color ThisColor) {
    // The Popup holds a pointer to this parameter, which is valid because show() finishes with it
    // before returning.
    show(Delta, Position, {DefaultForce, DefaultForceScatter, &ThisColor, nullptr});
}
void HPScript::ChangeHP(float Delta, Vector3 Position, const std::string& text) {
    show(Delta, Position, {DefaultForce, DefaultForceScatter, nullptr, &text});
}
void HPScript::ChangeHP(float Delta, Vector3 Position, Color ThisColor, const std::string& text) {
    show(Delta, Position, {DefaultForce, DefaultForceScatter, &ThisColor, &text});
}
void HPScript::ChangeHP(float Delta, Vector3 Position, Vector3 Force, float ForceScatter) {
    show(Delta, Position, {Force, ForceScatter, nullptr, nullptr});
}
void HPScript::ChangeHP(float Delta, Vector3 Position, Vector3 Force, float ForceScatter,
                        Color ThisColor) {
    show(Delta, Position, {Force, ForceScatter, &ThisColor, nullptr});
}
void HPScript::ChangeHP(float Delta, Vector3 Position, Vector3 Force, float ForceScatter,
                        const std::string& text) {
    show(Delta, Position, {Force, ForceScatter, nullptr, &text});
}
void HPScript::ChangeHP(float Delta, Vector3 Position, Vector3 Force, float ForceScatter,
                        Color ThisColor, const std::string& text) {
    show(Delta, Position, {Force, ForceScatter, &ThisColor, &text});
}

void HPScript::show(float Delta, Vector3 Position, const Popup& popup) {
    // HP changes before the popup is made, so a missing template costs the display but not the
    // change.
    HP += Delta;
    GameObject* made = engine().instantiate(HPParticle.name, Position, transform().rotation());
    if (!made) {
        engine().log().warning("HPScript on \"" + gameObject().name() + "\": HPParticle \"" +
                               HPParticle.name + "\" made no popup; the change shows nothing");
        return;
    }
    // The camera is looked up for each popup, since the new object comes from a template and gets
    // its target here.
    if (auto* facing = made->getComponent<FaceCamera>())
        facing->target = engine().find("Main Camera");
    Transform* labelNode = made->transform().find("HPLabel");
    TextMesh* label = labelNode ? labelNode->gameObject().getComponent<TextMesh>() : nullptr;
    if (label) {
        // A Delta of 5 gets a plus sign and green; a negative one brings its own minus sign and is
        // red. Zero has no plus sign and takes the loss colour.
        label->text = popup.text ? *popup.text : (Delta > 0 ? "+" : "") + formatShortest(Delta);
        label->color = popup.color ? *popup.color : Delta > 0 ? kGain : kLoss;
    } else {
        engine().log().warning("HPScript: the popup \"" + HPParticle.name +
                               "\" has no child \"HPLabel\" with a TextMesh");
    }
    if (auto* body = made->getComponent<Rigidbody>()) {
        Random& random = engine().random();
        const float s = popup.scatter;
        // Each axis gets its own random push: with the default force (0, 1, 0) and scatter 0.5, x
        // and z fall between -0.5 and 0.5 and y between 0.5 and 1.5.
        body->addForce(popup.force +
                       Vector3(random.range(-s, s), random.range(-s, s), random.range(-s, s)));
    }
}
