#include "enemies/f16behaviour.h"

#include <algorithm>
#include <cmath>

#include "enemies/vehicle_checks.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/state_writer.h"

using namespace kestrel;

namespace {
constexpr float kPitchRate = 0.3f;      // degrees per second per unit of speed
constexpr float kPullUpDistance = 8;    // horizontal units to the player
constexpr float kPullUpHeight = 10;     // below this the jet always climbs, and harder
constexpr float kFlyingAwayAngle = 40;  // degrees between its heading and away-from-the-player
// The floor of a dive: the jet pulls out in time never to sink below this height.
constexpr float kLowestHeight = 5;
// Out of range the jet flies back to its start height, climbing or sinking at this many degrees
// per unit of height still to go, and never steeper than kSteepestReturn.
constexpr float kReturnPerUnit = 1.5f;
constexpr float kSteepestReturn = 20;

// Degrees the nose points below the horizon (negative: above).
float noseDownOf(const Transform& node) {
    return std::asin(std::clamp(-node.forward().y, -1.f, 1.f)) * math::kRadToDeg;
}
}  // namespace

void F16Behaviour::describe(Describe<F16Behaviour>& d) {
    d.field("playerPos", &F16Behaviour::playerPos)
        .field("speed", &F16Behaviour::speed)
        .field("MissileLanuchPos", &F16Behaviour::MissileLanuchPos)
        .field("bullet_MiniRocket", &F16Behaviour::bullet_MiniRocket)
        .field("limitDistance", &F16Behaviour::limitDistance)
        .field("shootRange", &F16Behaviour::shootRange)
        .field("fighter_Height", &F16Behaviour::fighter_Height)
        .field("fighter_Height1", &F16Behaviour::fighter_Height1)
        .field("shootRangeReachedFlag", &F16Behaviour::shootRangeReachedFlag)
        .field("raiseUpFlag", &F16Behaviour::raiseUpFlag)
        .field("shootFlag", &F16Behaviour::shootFlag)
        .field("timeCounter", &F16Behaviour::timeCounter)
        .op("CheckDistance", &F16Behaviour::CheckDistance)
        .op("LaunchMissile", &F16Behaviour::LaunchMissile);
}

bool F16Behaviour::setUpIsComplete() {
    if (!playerPos.get()) return vehicles::reportIdle(*this, "no target in playerPos");
    if (!MissileLanuchPos.get())
        return vehicles::reportIdle(*this, "no launcher in MissileLanuchPos");
    return vehicles::templateReady(*this, "bullet_MiniRocket", bullet_MiniRocket);
}

void F16Behaviour::onStart() {
    idle_ = !setUpIsComplete();
    if (idle_) return;
    Transform& node = transform();
    node.lookAt(playerPos->position());
    node.setEulerAngles({0, node.eulerAngles().y, 0});  // heading only: level, no roll
    placeOnStartLine();
}

void F16Behaviour::placeOnStartLine() {
    transform().setPosition({fighter_Height1, fighter_Height, transform().position().z});
}

Vector3 F16Behaviour::levelWithJet(float y) const {
    Vector3 player = playerPos->position();
    return {player.x, y, player.z};
}

void F16Behaviour::onFrame() {
    if (idle_ || !playerPos.get()) return;
    Transform& node = transform();
    float deltaTime = engine().time().deltaTime();
    node.translate(node.forward() * (speed * deltaTime), Space::World);
    CheckDistance();
    if (!shootRangeReachedFlag) {
        returnToStartHeight(deltaTime);
        return;
    }
    float distance = glm::distance(node.position(), levelWithJet(node.position().y));
    bool diving = (distance > kPullUpDistance && !raiseUpFlag) || node.position().y > kPullUpHeight;
    if (!diving) raiseUpFlag = true;
    // Diving on, the jet could no longer pull out above the floor: it pulls up instead.
    if (diving &&
        lowestPointOfPullOut(noseDownOf(node) + deltaTime * speed * kPitchRate) < kLowestHeight)
        diving = false;
    pitch(diving ? kPitchRate : -kPitchRate, deltaTime);
    if (node.position().y < kPullUpHeight) {
        raiseUpFlag = true;
        pitch(-kPitchRate, deltaTime);  // the extra pull-up near the ground
    }
    if (shootFlag) return;
    aimLauncher();
    startSequence(LaunchMissile());
    shootFlag = true;
}

// The height at which the jet would level out if it began to pull up now at the climb rate, with
// its nose `noseDown` degrees below the horizon: the arc of a turn at that rate.
float F16Behaviour::lowestPointOfPullOut(float noseDown) const {
    float height = transform().position().y;
    if (noseDown <= 0 || speed <= 0) return height;
    float turnRate = speed * kPitchRate * math::kDegToRad;  // radians per second
    return height - speed * (1 - std::cos(noseDown * math::kDegToRad)) / turnRate;
}

// Out of range the jet levels out and makes for its start height, at the same pitch rate as in
// an attack, so the next pass starts level at the height it is meant to.
void F16Behaviour::returnToStartHeight(float deltaTime) {
    float wanted = std::clamp((fighter_Height - transform().position().y) * kReturnPerUnit,
                              -kSteepestReturn, kSteepestReturn);  // degrees nose up
    float limit = deltaTime * speed * kPitchRate;
    float change = std::clamp(wanted + noseDownOf(transform()), -limit, limit);
    if (change != 0) transform().rotate({1, 0, 0}, -change);  // a negative angle lifts the nose
}

// A positive rate tips the nose down, a negative one pulls it up; about the jet's own right axis
// through its position.
void F16Behaviour::pitch(float rate, float deltaTime) {
    transform().rotate({1, 0, 0}, deltaTime * speed * rate);
}

void F16Behaviour::CheckDistance() {
    if (!playerPos.get()) return;
    Transform& node = transform();
    Vector3 player = playerPos->position();
    bool beyondLimit =
        glm::distance(node.position(), levelWithJet(node.position().y)) > limitDistance;
    if (beyondLimit && math::angle(node.forward(), node.position() - player) < kFlyingAwayAngle) {
        // Only the heading of the look: the pass starts level on the start line, whatever the
        // height the jet turned back at.
        node.lookAt(levelWithJet(fighter_Height));
        node.setEulerAngles({0, node.eulerAngles().y, 0});
        placeOnStartLine();
        shootFlag = false;  // the next pass fires again
        ++passes_;
    }
    // Measured again: the turn-back may have moved the jet.
    if (glm::distance(node.position(), levelWithJet(node.position().y)) < shootRange) {
        shootRangeReachedFlag = true;
        timeCounter = 0;
    } else {
        shootRangeReachedFlag = false;
        raiseUpFlag = false;
    }
}

void F16Behaviour::aimLauncher() {
    if (MissileLanuchPos.get() && playerPos.get()) MissileLanuchPos->lookAt(playerPos->position());
}

void F16Behaviour::fireMissile() {
    Transform* launcher = MissileLanuchPos.get();
    if (!launcher) return;
    if (engine().instantiate(bullet_MiniRocket.name, launcher->position(), launcher->rotation()))
        ++missilesFired_;
}

Sequence F16Behaviour::LaunchMissile() {
    co_await wait(1);
    aimLauncher();
    fireMissile();
    co_await wait(0.7f);
    aimLauncher();
    co_await wait(0.7f);
    aimLauncher();
    fireMissile();
    co_await wait(0.7f);
    aimLauncher();
    co_await wait(2);
}

void F16Behaviour::describeState(StateWriter& out) const {
    out.flag("idle", idle_);
    out.flag("shootRangeReachedFlag", shootRangeReachedFlag);
    out.number("passes", passes_);
    out.number("missilesFired", missilesFired_);
}
