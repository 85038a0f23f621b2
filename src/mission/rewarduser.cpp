/*
 * Adds 400 to the coin total held in the profile, once per start.
 */
#include "mission/rewarduser.h"

#include "platform/core/engine.h"
#include "platform/profile/profile_store.h"

void RewardUser::onStart() {
    kestrel::ProfileStore& profile = engine().profile();
    profile.setInt("coins", profile.getInt("coins") + 400);
}
