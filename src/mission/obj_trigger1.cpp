/*
 * Turns the first entry of the player's body into one more reached point. reached_ is set before
 * anything else changes, so a second collider of that body stops at the test and BoCount, which
 * the bomb mission's completion depends on, rises by 1 and not by 2.
 */
#include "mission/obj_trigger1.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "state/gamemanager.h"

using namespace kestrel;

void obj_trigger1::describe(Describe<obj_trigger1>& d) {
    d.field("check_points", &obj_trigger1::check_points)
        .field("nextCP", &obj_trigger1::nextCP)
        .field("hud", &obj_trigger1::hud)
        .field("tpx", &obj_trigger1::tpx)
        .field("bgImage", &obj_trigger1::bgImage)
        .op("hide_tpx", &obj_trigger1::hide_tpx);
}

void obj_trigger1::onTriggerEnter(Collider& other) {
    // The body's object: the rigid body's when the collider belongs to one (a part of a rig).
    const Rigidbody* body = other.attachedRigidbody();
    const GameObject& entering = body ? body->gameObject() : other.gameObject();
    // The tag is read from the object holding the rigid body, so an untagged arm collider still
    // counts when its body's object is tagged "Player".
    if (reached_ || isDestroying() || entering.tag() != "Player") return;
    reached_ = true;
    if (GameObject* image = bgImage.get()) image->setActive(true);
    if (ObjectiveMarker* marker = hud.get()) marker->Hide();
    if (GameObject* group = check_points.get()) group->setActive(false);
    engine().destroy(gameObject());
    GameManager::BoCount += 1;
}

void obj_trigger1::hide_tpx() {
    if (GameObject* object = tpx.get()) object->setActive(false);
}
