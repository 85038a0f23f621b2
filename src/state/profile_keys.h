/*
 * Pairs profile keys with their value types in one compile-time table that other code can loop
 * over. Nothing here touches the profile, and nothing ties the table to the literals cited
 * elsewhere, so the two have to be kept in step by hand. A key used in code but left out here
 * still works there, yet a loop over the table passes it by.
 */
#pragma once
// The profile keys the game's classes use, with their types. Code cites each key by its literal;
// this table is what the fresh-profile checks and the dump read. Absent keys read 0, 0.0 or "".

#include <array>

#include "platform/profile/profile_store.h"

struct ProfileKey {
    // The spelling is the key's identity, odd or not: weaponselector reads "Gunslteded", and a
    // corrected spelling here would name a different key.
    const char* literal;
    // Has to match the getter used in code, as Int does for getInt. Similar names can differ:
    // "coins" is Int, "CoinCollected" Float.
    kestrel::ProfileValueType type;
};

// The array's size is deduced from the entries, so a new key needs only its own line.
inline constexpr std::array kProfileKeys = {
    ProfileKey{"ChooseGun", kestrel::ProfileValueType::Int},
    ProfileKey{"CoinCollected", kestrel::ProfileValueType::Float},
    ProfileKey{"CoinCollectedEnm", kestrel::ProfileValueType::Float},
    ProfileKey{"Coinfirt", kestrel::ProfileValueType::Int},
    ProfileKey{"FPlevels", kestrel::ProfileValueType::Int},
    ProfileKey{"GameMode", kestrel::ProfileValueType::String},
    ProfileKey{"Gun1", kestrel::ProfileValueType::Int},
    ProfileKey{"Gun2", kestrel::ProfileValueType::Int},
    ProfileKey{"Gun3", kestrel::ProfileValueType::Int},
    ProfileKey{"Gun4", kestrel::ProfileValueType::Int},
    ProfileKey{"Gun5", kestrel::ProfileValueType::Int},
    ProfileKey{"Gun6", kestrel::ProfileValueType::Int},
    ProfileKey{"Gun7", kestrel::ProfileValueType::Int},
    ProfileKey{"Gun8", kestrel::ProfileValueType::Int},
    ProfileKey{"Gun9", kestrel::ProfileValueType::Int},
    ProfileKey{"Gun10", kestrel::ProfileValueType::Int},
    ProfileKey{"Gun11", kestrel::ProfileValueType::Int},
    ProfileKey{"Gun12", kestrel::ProfileValueType::Int},
    ProfileKey{"Gun13", kestrel::ProfileValueType::Int},
    ProfileKey{"Gun14", kestrel::ProfileValueType::Int},
    ProfileKey{"GunBuyItem", kestrel::ProfileValueType::Int},
    ProfileKey{"Gunslteded", kestrel::ProfileValueType::Int},
    ProfileKey{"Levelnumber", kestrel::ProfileValueType::Int},
    ProfileKey{"Onetime", kestrel::ProfileValueType::Int},
    ProfileKey{"Playlevels", kestrel::ProfileValueType::Int},
    ProfileKey{"RewardType", kestrel::ProfileValueType::String},
    ProfileKey{"SelectedGun", kestrel::ProfileValueType::Int},
    ProfileKey{"Sound", kestrel::ProfileValueType::Int},
    ProfileKey{"coins", kestrel::ProfileValueType::Int},
    ProfileKey{"level1", kestrel::ProfileValueType::Int},
    ProfileKey{"level2", kestrel::ProfileValueType::Int},
    ProfileKey{"level3", kestrel::ProfileValueType::Int},
    ProfileKey{"nextlevelplay", kestrel::ProfileValueType::Int},
    ProfileKey{"tutorial", kestrel::ProfileValueType::String},
};
