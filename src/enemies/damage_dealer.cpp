/*
 * Keeps one tally for each kind of damage dealer and sorts the dealers into sides. The enum's
 * values serve directly as indexes into the tallies, so they must stay contiguous from 0 and agree
 * with kDamageDealerCount.
 */
#include "enemies/damage_dealer.h"

#include <string>

#include "state/run_state.h"

std::array<DealerTally, kDamageDealerCount> DamageRecord::tallies_{};

const char* dealerName(DamageDealer dealer) {
    switch (dealer) {
        case DamageDealer::Other:
            return "other";
        case DamageDealer::PlayerFirearm:
            return "playerFirearm";
        case DamageDealer::PlayerGrenade:
            return "playerGrenade";
        case DamageDealer::PlayerKnife:
            return "playerKnife";
        case DamageDealer::Npc:
            return "npc";
        case DamageDealer::Vehicle:
            return "vehicle";
    }
    // Reached only by a value outside the enum, which is named like the slot that `of` gives it.
    return "other";
}

bool isPlayers(DamageDealer dealer) {
    return dealer == DamageDealer::PlayerFirearm || dealer == DamageDealer::PlayerGrenade ||
           dealer == DamageDealer::PlayerKnife;
}

// Other belongs to neither side, so an unscoped hit on a fallen soldier still sets PeopleKill.
bool byTheEnemy(DamageDealer dealer) {
    return dealer == DamageDealer::Npc || dealer == DamageDealer::Vehicle;
}

DealerTally& DamageRecord::of(DamageDealer dealer) {
    const auto index = size_t(dealer);
    // A value past the end, say 7, shares slot 0 with Other; a negative one turns into a huge
    // index and lands there too.
    return tallies_[index < tallies_.size() ? index : 0];
}

int DamageRecord::playerKills() {
    int kills = 0;
    for (int each = 0; each < kDamageDealerCount; ++each)
        if (isPlayers(DamageDealer(each))) kills += tallies_[size_t(each)].kills;
    return kills;
}

void DamageRecord::describeRunState(RunState& state) {
    for (int each = 0; each < kDamageDealerCount; ++each) {
        DealerTally& tally = tallies_[size_t(each)];
        // The name prefixes the four keys, as in "npc.hits", so two dealers with the same name
        // would collide.
        const std::string dealer = dealerName(DamageDealer(each));
        state.value((dealer + ".hits").c_str(), tally.hits, 0);
        state.value((dealer + ".kills").c_str(), tally.kills, 0);
        state.value((dealer + ".headShots").c_str(), tally.headShots, 0);
        state.value((dealer + ".bodyShots").c_str(), tally.bodyShots, 0);
    }
}
