/*
 * Copies the player's hit points into the bar image each frame, using the player found once at
 * start.
 */
#include "mission/playerhealth.h"

#include "platform/core/engine.h"
#include "player/playercontroller.h"
#include "state/unset_fields.h"

namespace {
// With 250 hit points the fill is 0.25, and with 1,200 it is 1.2.
constexpr float kFullBar = 1000;
}

void PlayerHealth::describe(kestrel::Describe<PlayerHealth>& d) {
    d.field("HealthImage", &PlayerHealth::HealthImage);
}

void PlayerHealth::onCreate() {
    reportUnsetFields(*this, "PlayerHealth", {{"HealthImage", bool(HealthImage)}});
}

void PlayerHealth::onStart() {
    if (kestrel::GameObject* player = engine().findWithTag("Player"))
        _playercontroller =
            kestrel::Ref<playercontroller>(player->getComponent<playercontroller>());
}

// The fill is left unclamped, as the hit points are: the image draws it within 0..1.
void PlayerHealth::onFrame() {
    kestrel::Image* bar = HealthImage.get();
    playercontroller* player = _playercontroller.get();
    // When the bar or the player is missing nothing is written, so the image keeps its last fill.
    if (bar && player) bar->fillAmount = player->hitpoints / kFullBar;
}
