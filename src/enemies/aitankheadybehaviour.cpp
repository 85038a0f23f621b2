/*
 * Aims a turret at the player and fires shells. Each frame sets the aim point, pitches the barrel,
 * measures the yaw, turns the turret and only then tests for a shot, because that test reads the
 * flags the two aiming steps set. A shot resets the counter and draws a new offset for the next
 * aim. Whether the set-up is complete is settled once at start; if it is not, `idle_` keeps the
 * turret from doing any of this, whatever its mode.
 */
#include "enemies/aitankheadybehaviour.h"

#include <cmath>

#include "enemies/vehicle_checks.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/messages.h"
#include "platform/core/random.h"
#include "platform/core/state_writer.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

using namespace kestrel;

void AITankHeadyBehaviour::describe(Describe<AITankHeadyBehaviour>& d) {
    d.field("h_Aimed", &AITankHeadyBehaviour::h_Aimed)
        .field("v_Aimed", &AITankHeadyBehaviour::v_Aimed)
        .field("shotTimeCounter", &AITankHeadyBehaviour::shotTimeCounter)
        .field("mainPlayer", &AITankHeadyBehaviour::mainPlayer)
        .field("target", &AITankHeadyBehaviour::target)
        .field("offset", &AITankHeadyBehaviour::offset)
        .field("shotRange", &AITankHeadyBehaviour::shotRange)
        .field("rotInterpolation", &AITankHeadyBehaviour::rotInterpolation)
        .field("shotPeroid", &AITankHeadyBehaviour::shotPeroid)
        .field("randomOffset", &AITankHeadyBehaviour::randomOffset)
        .field("canonSP", &AITankHeadyBehaviour::canonSP)
        .field("canon", &AITankHeadyBehaviour::canon)
        .field("currentType", &AITankHeadyBehaviour::currentType)
        .field("gyroBase", &AITankHeadyBehaviour::gyroBase)
        .field("h_Gyro", &AITankHeadyBehaviour::h_Gyro)
        .field("gyro", &AITankHeadyBehaviour::gyro)
        .field("shotFlame", &AITankHeadyBehaviour::shotFlame)
        .field("tankShell", &AITankHeadyBehaviour::tankShell)
        .op("OnDamage", &AITankHeadyBehaviour::OnDamage);
}

// Goes through all five nodes before reporting, so one message names every gap: with canon and
// gyro unset it says "no node in canon, gyro". The templates are looked at only once the nodes are
// there.
bool AITankHeadyBehaviour::setUpIsComplete() {
    const std::pair<const char*, const Ref<Transform>*> nodes[] = {{"canonSP", &canonSP},
                                                                   {"canon", &canon},
                                                                   {"gyroBase", &gyroBase},
                                                                   {"h_Gyro", &h_Gyro},
                                                                   {"gyro", &gyro}};
    std::string missing;
    for (const auto& [name, node] : nodes)
        if (!node->get()) missing += (missing.empty() ? "" : ", ") + std::string(name);
    if (!missing.empty()) return vehicles::reportIdle(*this, "no node in " + missing);
    return vehicles::templateReady(*this, "tankShell", tankShell) &&
           vehicles::templateReady(*this, "shotFlame", shotFlame);
}

void AITankHeadyBehaviour::onStart() {
    GameObject* player = engine().find("MainPlayer");
    if (player) mainPlayer = &player->transform();
    drawOffset();
    idle_ = !setUpIsComplete();
    // A missing player is reported only when the set-up is otherwise complete, so a turret does
    // not report both. The result stands for "ready", as in setUpIsComplete, hence the negation.
    if (!idle_ && !player) idle_ = !vehicles::reportIdle(*this, "no object named \"MainPlayer\"");
}

// This also wakes a turret in Patrol, since onFrame passes over that mode alone.
void AITankHeadyBehaviour::OnDamage() {
    currentType = AIType::Guarder;
}

// Separate statements fix the order of the draws, x before z, which keeps a given random sequence
// repeatable.
void AITankHeadyBehaviour::drawOffset() {
    Random& random = engine().random();
    float x = random.range(-randomOffset, randomOffset);
    float z = random.range(-randomOffset, randomOffset);
    offset = {x, 0, z};
}

void AITankHeadyBehaviour::onFrame() {
    if (idle_ || currentType == AIType::Patrol) return;
    Transform* player = mainPlayer.get();
    // The player, or a part of the turret, destroyed during the run: nothing to aim with or at.
    if (!player || !canon.get() || !canonSP.get() || !gyroBase.get() || !gyro.get() ||
        !h_Gyro.get())
        return;
    float deltaTime = engine().time().deltaTime();
    target = player->position() + offset;
    h_Aimed = v_Aimed = false;
    aimBarrel(deltaTime);
    measureYaw();
    aimTurret(deltaTime);
    shotTimeCounter += deltaTime;
    // A failed test keeps the counter, so the shot follows on the first frame all tests pass.
    if (mayFire()) fire();
}

// Angles are taken from the up axis, so a larger one means a lower barrel: 90 is level, and the
// clamp allows 20 degrees above level to 10 below.
void AITankHeadyBehaviour::aimBarrel(float deltaTime) {
    Transform& turret = transform();
    Vector3 up = turret.up();
    float wanted = std::clamp(math::angle(up, glm::normalize(target - turret.position())),
                              kHighestAim, kLowestAim);
    float current = math::angle(up, canonSP->forward());
    float error = (wanted - current) * math::kDegToRad;
    // The limit is both the largest error acted on in a frame and the tolerance for being on
    // target. At a factor of 10 and a 0.02 s frame it is 0.2 radians, about 11.5 degrees.
    float limit = rotInterpolation * deltaTime;
    if (std::abs(error) > limit)
        error = error > 0 ? limit : -limit;
    else
        v_Aimed = true;
    // A positive turn about the right axis tips the barrel down, away from the up axis.
    float radians = error * deltaTime * rotInterpolation * 0.5f;
    // With those numbers a barrel far off target turns 0.2 × 0.02 × 10 × 0.5 = 0.02 radians, a
    // little over one degree, in the frame.
    canon->rotate({1, 0, 0}, radians * math::kRadToDeg);
}

void AITankHeadyBehaviour::measureYaw() {
    Vector3 up = transform().up();
    Vector3 pivot = gyroBase->position();
    Vector3 toTarget = target - pivot;
    // Length times cosine gives the target's height over the pivot along the up axis: 10 units
    // away at 60 degrees from up gives 5. It is negative for a target below.
    float height = glm::length(toTarget) * std::cos(math::angle(up, toTarget) * math::kDegToRad);
    // Has to come before lookAt: seen from the target's own height the direction has no pitch
    // left, so the gyro's forward axis holds yaw alone.
    gyro->setPosition(pivot + up * height);
    gyro->lookAt(target, up);
    h_Gyro->setPosition(pivot);
    h_Gyro->setRotation(gyro->rotation());
}

void AITankHeadyBehaviour::aimTurret(float deltaTime) {
    Transform& turret = transform();
    Vector3 wanted = gyro->forward();
    float error = math::angle(turret.forward(), wanted) * math::kDegToRad;
    float limit = rotInterpolation * deltaTime;
    float step = limit;
    if (error <= limit) {
        step = error;
        h_Aimed = true;
    }
    // The error above has no sign, so the right axis tells the side: under 90 degrees the target
    // is to the right, over 90 to the left, which makes the step negative.
    float side = math::angle(turret.right(), wanted);
    // `h_Aimed` is already set by now, so a turret facing its target exactly may still fire.
    if (side == 90) return;  // straight ahead or behind: no side to turn to
    float radians = (side > 90 ? -step : step) * deltaTime * rotInterpolation;
    turret.rotate({0, 1, 0}, radians * math::kRadToDeg);
}

bool AITankHeadyBehaviour::mayFire() {
    if (shotTimeCounter < shotPeroid || !h_Aimed || !v_Aimed) return false;
    switch (currentType) {
        case AIType::Aggressive:
            return true;
        case AIType::Idle: {
            // Measured from the turret's own position, then used again as the length of the ray
            // from the barrel tip. A player out of range costs no ray.
            float distance = glm::distance(transform().position(), mainPlayer->position());
            return distance < shotRange && lineOfFireIsClear(distance);
        }
        case AIType::Guarder:
            return lineOfFireIsClear(kInfiniteDistance);
        case AIType::Patrol:
            return false;
    }
    return false;
}

bool AITankHeadyBehaviour::lineOfFireIsClear(float length) {
    // The ray heads for the player's real position, without the random offset that the barrel is
    // aimed by.
    Vector3 toPlayer = glm::normalize(mainPlayer->position() - transform().position());
    RaycastHit hit;
    if (!engine().subsystem<PhysicsWorld>().raycast(canonSP->position(), toPlayer, hit, length))
        return false;
    return hit.collider->gameObject().tag() != "Terrain";
}

void AITankHeadyBehaviour::fire() {
    shotTimeCounter = 0;
    drawOffset();
    Vector3 position = canonSP->position();
    Quaternion rotation = canonSP->rotation();
    engine().instantiate(shotFlame.name, position, rotation);
    GameObject* shell = engine().instantiate(tankShell.name, position, rotation);
    // Counts the shot whether or not a shell came back, while the message below needs one.
    ++shotsFired_;
    static const Name kSetFlag("SetFlag");
    if (shell) sendMessage(*shell, kSetFlag, Arg(false), Receiver::Optional);
}

void AITankHeadyBehaviour::describeState(StateWriter& out) const {
    out.flag("idle", idle_);
    // Written as its number, 0 for Idle up to 3 for Guarder.
    out.number("currentType", int(currentType));
    out.number("shotsFired", shotsFired_);
}
