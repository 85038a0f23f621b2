/*
 * The player is looked up once, at start. Touching the trigger only schedules PickUpItem(), which
 * then checks the player's health, heals and removes the pack.
 */
#include "player/healthpickup.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "player/playercontroller.h"

using namespace kestrel;

void HealthPickup::describe(Describe<HealthPickup>& d) {
    // The operation's name must match the string onTriggerEnter() gives to schedule().
    d.field("healthToAdd", &HealthPickup::healthToAdd).op("PickUpItem", &HealthPickup::PickUpItem);
}

void HealthPickup::onStart() {
    myTransform = &transform();
    if (GameObject* player = engine().findWithTag("Player"))
        _playercontroller = player->getComponent<playercontroller>();
    if (!_playercontroller)
        engine().log().warning(
            "HealthPickup on \"" + gameObject().name() +
            "\": no object tagged \"Player\" with a playercontroller; it heals nobody");
}

void HealthPickup::onTriggerEnter(Collider& other) {
    // Healing and destroying wait for the next scheduling point, outside the physics report.
    if (other.gameObject().tag() == "Player") schedule("PickUpItem", 0);
}

void HealthPickup::PickUpItem() {
    if (!_playercontroller) return;
    // The full healthToAdd is passed on even when less is missing: at 90 of 100 the call still
    // gets 25.
    if (_playercontroller->hitpoints < _playercontroller->maxhitpoints) {
        _playercontroller->HealPlayer(healthToAdd);
        engine().destroy(gameObject());
    }
}
