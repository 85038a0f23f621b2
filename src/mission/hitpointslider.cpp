/*
 * Turns drops of a slider into damage to the player. Each frame onFrame compares the slider with
 * what it showed last, passes any drop to Damage, and then calls show to write the current hit
 * points back. The order matters: showing first would wipe out the strike before it was read.
 */
#include "mission/hitpointslider.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "player/playercontroller.h"
#include "state/unset_fields.h"

using namespace kestrel;

void HitPointSlider::describe(Describe<HitPointSlider>& d) {
    d.field("slider", &HitPointSlider::slider).field("player", &HitPointSlider::player);
}

void HitPointSlider::onCreate() {
    reportUnsetFields(*this, "HitPointSlider", {{"slider", bool(slider)}});
}

void HitPointSlider::onStart() {
    // A player set in the scene is kept; the tag search is only a fallback.
    if (!player.get())
        if (GameObject* found = engine().findWithTag("Player"))
            player = Ref<playercontroller>(found->getComponent<playercontroller>());
    if (!player.get())
        engine().log().warning("HitPointSlider on \"" + gameObject().name() +
                               "\": no player (an object tagged \"Player\" with a "
                               "playercontroller); the slider's strikes hurt nobody");
}

void HitPointSlider::onFrame() {
    playercontroller* watched = player.get();
    Slider* bar = slider.get();
    if (!watched || !bar) return;
    // A strike may land before or after this frame step: whatever came off since the last
    // showing is taken now, once.
    if (showing_ && bar->value < shown_) watched->Damage(shown_ - bar->value);
    show(*watched, *bar);
}

void HitPointSlider::show(playercontroller& watched, Slider& bar) {
    bar.minValue = 0;
    // The range is set before the value, and its top is held at 0 or above so that it can't fall
    // below the minimum.
    bar.maxValue = std::max(watched.maxhitpoints, 0.0f);
    bar.setValue(watched.hitpoints);
    // Read back from the slider, not copied from `hitpoints`, so the next comparison is with what
    // the slider really holds.
    shown_ = bar.value;
    showing_ = true;
}
