/*
 * Runs each vehicle as a two-state loop, patrol and fight, switched by fightActionFlag. Reaching a
 * waypoint picks the next one and starts the fight; the end of the burst clears the flag and
 * patrol resumes toward that waypoint. The burst runs as a timed sequence beside onFrame, and
 * shotFlag keeps a second one from starting meanwhile. A set-up that fails the check at start
 * leaves the vehicle idle.
 */
#include "enemies/waypoint_raider.h"

#include "enemies/vehicle_checks.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/state_writer.h"

using namespace kestrel;

namespace {
constexpr float kPatrolTolerance = 5;  // degrees off the waypoint before the vehicle turns
constexpr float kPatrolTurnRate = 30;  // degrees per second, while driving on
constexpr float kFightTolerance = 3;   // degrees off the player before it turns on the spot
constexpr float kFightTurnRate = 40;
constexpr float kWaypointReached = 15;  // units
constexpr float kBurstRange = 40;       // horizontal units to the player
constexpr float kMissileInterval = 0.2f;
constexpr float kAimScatter = 2;  // half-width of the miss around the player, x and z
}  // namespace

void WaypointRaider::describe(Describe<WaypointRaider>& d) {
    d.field("currentTarget", &WaypointRaider::currentTarget)
        .field("currentIndex", &WaypointRaider::currentIndex)
        .field("fightActionFlag", &WaypointRaider::fightActionFlag)
        .field("shotFlag", &WaypointRaider::shotFlag)
        .field("playerPos", &WaypointRaider::playerPos)
        .field("Shooot_Pos", &WaypointRaider::Shooot_Pos)
        .field("speed", &WaypointRaider::speed)
        .field("wayPoints", &WaypointRaider::wayPoints)
        .field("heliMissile", &WaypointRaider::heliMissile);
}

// Stops at the first problem, so a scene with several faults reports them one run at a time.
bool WaypointRaider::setUpIsComplete() {
    if (wayPoints.size() < 2)
        return vehicles::reportIdle(
            *this, "needs at least 2 wayPoints, has " + std::to_string(wayPoints.size()));
    for (size_t i = 0; i < wayPoints.size(); ++i)
        if (!wayPoints[i].get())
            return vehicles::reportIdle(*this, "wayPoints[" + std::to_string(i) + "] is missing");
    if (!playerPos.get()) return vehicles::reportIdle(*this, "no player in playerPos");
    if (!Shooot_Pos.get()) return vehicles::reportIdle(*this, "no muzzle in Shooot_Pos");
    return vehicles::templateReady(*this, "heliMissile", heliMissile);
}

void WaypointRaider::onStart() {
    idle_ = !setUpIsComplete();
    if (idle_) return;
    // The first leg starts at one of the first two waypoints, never a later one.
    currentIndex = engine().random().range(0, 2);
    // Still at the waypoint's own height; patrol flattens it before steering by it.
    currentTarget = wayPoints[currentIndex]->position();
}

// idle_ is tested first because an idle vehicle may have no waypoints at all, and indexing the
// list would then be invalid.
void WaypointRaider::onFrame() {
    // The player or a waypoint destroyed during the run leaves the vehicle where it is.
    if (idle_ || !playerPos.get() || !wayPoints[currentIndex].get()) return;
    float deltaTime = engine().time().deltaTime();
    if (fightActionFlag)
        fight(deltaTime);
    else
        patrol(deltaTime);
}

Vector3 WaypointRaider::atOwnHeight(Vector3 point) const {
    return {point.x, transform().position().y, point.z};
}

// The step is not cut to the angle that is left, so it should stay below twice the tolerance or
// the nose can hop across the window. At 40 degrees per second and 60 frames per second it is
// about 0.67 degrees against a window of 6.
bool WaypointRaider::turnToward(Vector3 aim, float tolerance, float degreesPerSecond,
                                float deltaTime) {
    Transform& node = transform();
    Vector3 toAim = aim - node.position();
    if (math::angle(node.forward(), toAim) <= tolerance) return false;
    // Less than 90 degrees from the right axis means the aim is on the right. Exactly 90, as with
    // an aim straight behind, turns left.
    bool onTheRight = math::angle(node.right(), toAim) < 90;
    node.rotate({0, 1, 0}, (onTheRight ? degreesPerSecond : -degreesPerSecond) * deltaTime);
    return true;
}

void WaypointRaider::patrol(float deltaTime) {
    Transform& node = transform();
    currentTarget = atOwnHeight(wayPoints[currentIndex]->position());
    turnToward(currentTarget, kPatrolTolerance, kPatrolTurnRate, deltaTime);
    node.translate(node.forward() * (speed * deltaTime), Space::World);  // drives while turning
    // Both points share the vehicle's height, so this is a horizontal distance.
    if (glm::distance(node.position(), currentTarget) >= kWaypointReached) return;
    // Wraps around the loop: with 4 waypoints, index 3 is followed by 0.
    currentIndex = (currentIndex + 1) % int(wayPoints.size());
    if (Transform* next = wayPoints[currentIndex].get())
        currentTarget = atOwnHeight(next->position());
    fightActionFlag = true;
}

void WaypointRaider::fight(float deltaTime) {
    Transform& node = transform();
    Vector3 player = playerPos->position();
    // While it is still turning, the vehicle neither advances nor starts a burst.
    if (turnToward(atOwnHeight(player), kFightTolerance, kFightTurnRate, deltaTime)) return;
    node.translate(node.forward() * (speed * deltaTime), Space::World);
    Vector3 own = node.position();
    // Giving the own point the player's y drops height from the distance: a player 24 units off in
    // x and 30 in z is about 38.4 away and in range, however high. During a burst the vehicle
    // keeps charging and only the new start is blocked.
    if (glm::distance(Vector3(own.x, player.y, own.z), player) >= kBurstRange || shotFlag) return;
    // Raised before the sequence starts, since the burst itself lowers it at the end.
    shotFlag = true;
    ++burstsStarted_;
    startSequence(ShootBehaviour());
}

// There is no wait after the last missile: three leave at about 0, 0.2 and 0.4 s, and patrol
// resumes right after the third. Skipped missiles still use up their interval, and the flags are
// cleared all the same.
Sequence WaypointRaider::fireBurst(int missiles) {
    for (int fired = 1; fired <= missiles; ++fired) {
        fireOneMissile();
        if (fired < missiles) co_await wait(kMissileInterval);
    }
    fightActionFlag = false;
    shotFlag = false;
}

void WaypointRaider::fireOneMissile() {
    // The muzzle or the player may have gone since the burst began: that missile is skipped.
    Transform* muzzle = Shooot_Pos.get();
    if (!muzzle || !playerPos.get()) return;
    GameObject* missile = engine().instantiate(heliMissile.name, muzzle->position());
    if (!missile) return;
    // The missile is created at the muzzle first and turned afterwards; this facing sets its
    // course.
    missile->transform().lookAt(CalcRandomPos());
    ++missilesFired_;
}

// The scatter fills a square, so a corner lies up to about 2.83 units from the player. The origin
// stands in when there is no player, a case fireOneMissile rules out before calling.
Vector3 WaypointRaider::CalcRandomPos() {
    Random& random = engine().random();
    float x = random.range(-kAimScatter, kAimScatter);
    float z = random.range(-kAimScatter, kAimScatter);
    Vector3 player = playerPos.get() ? playerPos->position() : Vector3(0, 0, 0);
    return player + Vector3(x, 0, z);
}

void WaypointRaider::describeState(StateWriter& out) const {
    out.flag("idle", idle_);
    out.flag("fightActionFlag", fightActionFlag);
    out.number("currentIndex", currentIndex);
    out.number("bursts", burstsStarted_);
    out.number("missilesFired", missilesFired_);
}
