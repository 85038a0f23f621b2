/*
 * Copies the selector's grenade count into the text each late frame, so no change notice is
 * needed; without a selector the old text stays.
 */
#include "player/grenadecount.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "player/weaponselector.h"

using namespace kestrel;

void GrenadeCount::describe(Describe<GrenadeCount>& d) {
    d.field("inventory", &GrenadeCount::inventory);
}

void GrenadeCount::onLateFrame() {
    weaponselector* selector = inventory.get();
    Text* text = gameObject().getComponent<Text>();
    if (selector && text) text->text = std::to_string(selector->grenade);
}
