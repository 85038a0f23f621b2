/*
 * Each frame, hides the mark of the level after any whose key holds 1; nothing here shows a mark
 * again.
 */
#include "frontend/levelselection.h"

#include "frontend/panels.h"
#include "platform/core/engine.h"
#include "platform/profile/profile_store.h"

void levelselection::onFrame() {
    const kestrel::ProfileStore& profile = engine().profile();
    if (profile.getInt("level1") == 1) frontend::show(Level2, false);
    if (profile.getInt("level2") == 1) frontend::show(Level3, false);
    if (profile.getInt("level3") == 1) frontend::show(Level4, false);
}
