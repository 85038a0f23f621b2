#pragma once
// The brain of an NPC soldier. Several times a second it looks around (a view cone of
// `sightAngle` degrees and `sightRange` units, with a line-of-sight ray through the physics
// world), listens (the player's fire within `hearingRange`, asked of the NpcPlayerFire the
// player object carries), and picks a target: the player, or a live NPC of another faction
// (NpcRegistry). In between, each frame, it turns to face the target and fires its attack
// component at it once it has seen it for `reactionTime` seconds. It walks with its navigation
// agent: between its patrol points while it has no target, toward a target it cannot see or that is
// farther than `preferredRange`, and behind the nearest solid box collider (`coverSearchRadius`)
// for a while after it was hit. Without a navigation mesh it stands and fights from where it is,
// and says so once.
//
// CharacterDamage reads and writes the members under "what the damage side uses" to provoke the
// NPC and to kill it; the rest is the brain's own.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace kestrel {
class Animator;
class Collider;
class NavMeshAgent;
}  // namespace kestrel
class NpcAttack;
class NpcRegistry;
class NpcSpawner;

class NpcBrain : public kestrel::Behaviour {
public:
    enum class Mode { Patrol, Engage, Cover, Search };

    // ---- tuning (scene data)
    int factionNum = 1;            // NPCs of other factions are enemies; the player is everyone's
    bool combatant = true;         // a civilian (false) neither fights nor is fought
    float sightRange = 30;         // units
    float sightAngle = 120;        // the whole view cone, degrees
    float hearingRange = 25;       // units within which the player's shots are heard
    float reactionTime = 0.5f;     // seconds from first seeing a target to the first shot
    float preferredRange = 12;     // the distance it fights from
    float turnSpeed = 270;         // degrees per second toward its target
    float thinkInterval = 0.15f;   // seconds between looks around
    float loseTargetTime = 6;      // seconds without seeing it before it gives a target up
    float coverSearchRadius = 12;  // how far it looks for cover after a hit
    float coverTime = 4;           // seconds it keeps to cover after a hit
    float patrolWait = 1;          // seconds at each patrol point
    float backstabRange = 3;       // "player is behind" holds only this near
    float eyeHeight = 1.6f;        // above the object's origin (its feet)
    float playerEyeHeight = 1.6f;  // the player's, when the player is the target
    std::vector<kestrel::Ref<kestrel::Transform>> patrolPoints;

    // ---- what the damage side uses
    bool alreadyDamaged = false;      // provoked once; it does not switch targets on hits again
    bool huntPlayer = false;          // its target is the player
    bool ignoreFriendlyFire = false;  // hits from the player do not turn it on the player
    bool playerIsBehind = false;      // the player stands behind it, near (kept up to date)
    bool spawned = false;             // made by a spawner
    kestrel::Ref<kestrel::Transform> target;  // what it fights, none while it has nothing
    kestrel::Ref<NpcBrain> targetBrain;       // the target's brain when the target is an NPC
    float targetEyeHeight = 1.6f;
    bool playerAttacked = false;                  // the player hit it and it turned on the player
    float lastAttackedTime = -1e9f;               // game time of the last hit
    kestrel::Ref<kestrel::GameObject> playerObj;  // found by its tag "Player" when unset
    kestrel::Ref<kestrel::Animator> animator;     // own one when unset
    kestrel::Ref<NpcAttack> attack;               // own one when unset
    kestrel::Ref<kestrel::NavMeshAgent> agent;    // own one when unset
    kestrel::Ref<NpcSpawner> spawner;             // set by the spawner that made it
    std::vector<kestrel::Collider*> colliders;    // its own, gathered when enabled
    NpcRegistry* registry() const { return registry_; }

    // ---- state, for tests and the dump
    Mode mode() const { return mode_; }
    bool canSeeTarget() const { return targetVisible_; }
    bool navigable() const;  // on a navigation mesh
    kestrel::Vector3 eyePosition() const;
    // Whether `point` (part of `owner`'s hierarchy, which does not block the ray) is in the view
    // cone, in range and not behind a wall.
    bool canSee(kestrel::Vector3 point, const kestrel::Transform* owner) const;
    // Looks around and decides where to go now (the frame hook does this every thinkInterval).
    void think();

    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;
    void describeState(kestrel::StateWriter& out) const override;

    static void describe(kestrel::Describe<NpcBrain>& d);

private:
    // senses (npc_brain_senses.cpp)
    void refreshPlayer();
    bool isPlayer(const kestrel::Transform* node) const;
    void updatePlayerIsBehind();
    bool targetStillValid() const;
    kestrel::Vector3 aimPoint() const;
    void chooseTarget();
    bool hearsPlayer() const;
    // moves (npc_brain_moves.cpp)
    void decideMove();
    void patrol();
    bool goTo(kestrel::Vector3 destination, float stoppingDistance);
    bool findCover(kestrel::Vector3 threat, kestrel::Vector3& coverPoint) const;
    void faceTarget(float deltaTime);
    static kestrel::Vector3 flatOf(kestrel::Vector3 v);
    void shootIfReady();

    NpcRegistry* registry_ = nullptr;
    Mode mode_ = Mode::Patrol;
    float nextThink_ = 0;
    float reactionEnds_ = 0;
    float lastSeen_ = -1e9f;
    kestrel::Vector3 lastSeenAt_{0, 0, 0};
    kestrel::Handle lastTarget_{};
    bool targetVisible_ = false;
    size_t patrolIndex_ = 0;
    float patrolResume_ = 0;
    float nextCoverSearch_ = 0;  // game time before which no new cover is looked for
    kestrel::LogOnce saidNoMesh_;
};
