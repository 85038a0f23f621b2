#pragma once
// Who dealt a hit. Each damage source names itself for the length of its call into the
// receivers (a DamageDealerScope), and the receivers that keep the score (CharacterDamage for
// soldiers, EnemyDamage for "Plane" targets) add the hit, the kill, the head shot or the body
// shot to that dealer's tally in the DamageRecord, so a kill by the player can be told from
// crossfire. Scopes nest, the innermost naming the dealer; outside every scope (a level script,
// a direct call) the dealer is Other. The tallies are run state: the dump shows them and the
// reset at application start clears them.

#include <array>

class RunState;

enum class DamageDealer { Other, PlayerFirearm, PlayerGrenade, PlayerKnife, Npc, Vehicle };
inline constexpr int kDamageDealerCount = 6;

// The dealer's name in the dump: "playerFirearm", "npc", ...
const char* dealerName(DamageDealer dealer);
bool isPlayers(DamageDealer dealer);
// The enemies' own fire: the soldiers' shots and the vehicles' shells and rockets.
bool byTheEnemy(DamageDealer dealer);

class [[nodiscard]] DamageDealerScope {
public:
    explicit DamageDealerScope(DamageDealer dealer) : previous_(current_) { current_ = dealer; }
    ~DamageDealerScope() { current_ = previous_; }
    DamageDealerScope(const DamageDealerScope&) = delete;
    DamageDealerScope& operator=(const DamageDealerScope&) = delete;

    static DamageDealer current() { return current_; }

private:
    DamageDealer previous_;
    static inline DamageDealer current_ = DamageDealer::Other;
};

struct DealerTally {
    int hits = 0;       // hits that reached a living target (a repeated application is one hit)
    int kills = 0;      // as GameManager::EnemiesKill counts them
    int headShots = 0;  // as GameManager::HeadShots counts them
    int bodyShots = 0;  // as GameManager::BodyShots counts them
};

class DamageRecord {
public:
    static DealerTally& of(DamageDealer dealer);
    // The tally of the dealer of the hit being dealt now.
    static DealerTally& current() { return of(DamageDealerScope::current()); }
    // Kills by any of the player's weapons.
    static int playerKills();

    static void describeRunState(RunState& state);

private:
    static std::array<DealerTally, kDamageDealerCount> tallies_;
};
