#pragma once
// What the tank and the helicopter have in common: a patrol around a loop of waypoints, and after
// each waypoint a turn toward the player, a charge, and a burst of missiles once within 40 units.
// Both keep their height: every aim point takes the vehicle's own y. The two classes differ only
// in how they find the player and in the length of the burst.
//
// Turning is about the vehicle's own up axis through its position; a positive angle turns the
// forward axis toward the right axis. Distances to the player are horizontal.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/template_library.h"

class WaypointRaider : public kestrel::Behaviour {
public:
    kestrel::Vector3 currentTarget{0, 0, 0};  // the waypoint driven to, at the vehicle's height
    int currentIndex = 0;                     // of the current waypoint in wayPoints
    bool fightActionFlag = false;             // false: patrol; true: turn to and charge the player
    bool shotFlag = false;                    // a burst is running
    kestrel::Ref<kestrel::Transform> playerPos;
    kestrel::Ref<kestrel::Transform> Shooot_Pos;              // muzzle: missiles appear here
    float speed = 8;                                          // units per second
    std::vector<kestrel::Ref<kestrel::Transform>> wayPoints;  // the loop, at least 2
    kestrel::TemplateRef heliMissile;  // must fly by itself along its own facing

    void onStart() override;
    void onFrame() override;
    void describeState(kestrel::StateWriter& out) const override;

    // The player's position plus x and z each uniform in [-2, 2]: where a missile is aimed.
    kestrel::Vector3 CalcRandomPos();

    // Missiles and bursts fired since the start, for the dump and the tests.
    int missilesFired() const { return missilesFired_; }
    int burstsStarted() const { return burstsStarted_; }

    // The class's own timed burst (fireBurst with its length); it ends back in patrol.
    virtual kestrel::Sequence ShootBehaviour() = 0;

    static void describe(kestrel::Describe<WaypointRaider>& d);

protected:
    // Fires `missiles` missiles 0.2 s apart, then returns to patrol.
    kestrel::Sequence fireBurst(int missiles);

private:
    // Checks the scene's set-up; false (after one log line) leaves the vehicle idle.
    bool setUpIsComplete();
    void patrol(float deltaTime);
    void fight(float deltaTime);
    // Turns toward `aim` by `degreesPerSecond` when more than `tolerance` degrees off; true when
    // it turned.
    bool turnToward(kestrel::Vector3 aim, float tolerance, float degreesPerSecond, float deltaTime);
    kestrel::Vector3 atOwnHeight(kestrel::Vector3 point) const;
    void fireOneMissile();

    bool idle_ = false;
    int missilesFired_ = 0;
    int burstsStarted_ = 0;
};
