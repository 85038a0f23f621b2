/*
 * Seeds the coin balance in the profile when first enabled, then copies the stored balance to the
 * text every frame, so a change made elsewhere shows without any notice to this class.
 */
#include "mission/cointxt.h"

#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/profile/profile_store.h"
#include "state/unset_fields.h"

void cointxt::describe(kestrel::Describe<cointxt>& d) {
    d.field("_CoinText", &cointxt::_CoinText);
}

void cointxt::onCreate() {
    reportUnsetFields(*this, "cointxt", {{"_CoinText", bool(_CoinText)}});
}

void cointxt::onEnable() {
    kestrel::ProfileStore& profile = engine().profile();
    // "Coinfirt" marks the seeding done; any later enabling leaves the balance alone.
    if (profile.getInt("Coinfirt") != 0) return;
    profile.setFloat("CoinCollected", 350);
    // Any value but 0 counts as seeded; the check above does not look for 2 itself.
    profile.setInt("Coinfirt", 2);
}

void cointxt::onFrame() {
    if (kestrel::Text* text = _CoinText.get())
        text->text = kestrel::formatShortest(engine().profile().getFloat("CoinCollected"));
}
