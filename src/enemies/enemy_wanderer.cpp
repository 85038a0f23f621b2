/*
 * Moves a soldier by a timer and two states. Each frame onFrame decides if the timer has run out,
 * probes the ground, turns, picks the animation, moves, and only then adds gravity, so a change in
 * fall speed shows in the next frame's move. onStart must have found the character controller, or
 * the soldier turns without moving.
 */
#include "enemies/enemy_wanderer.h"

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/state_writer.h"
#include "platform/physics/physics_world.h"

using namespace kestrel;

void Enemy::describe(Describe<Enemy>& d) {
    d.field("GravityMult", &Enemy::GravityMult)
        .field("Slip", &Enemy::Slip)
        .field("fallvelocity", &Enemy::fallvelocity)
        .field("moveDirection", &Enemy::moveDirection)
        .field("AnimationObject", &Enemy::AnimationObject)
        .field("Speed", &Enemy::Speed)
        .field("PatolDistance", &Enemy::PatolDistance)
        .field("AiDelayMax", &Enemy::AiDelayMax)
        .field("AiDelayMin", &Enemy::AiDelayMin)
        .field("targetPosition", &Enemy::targetPosition)
        .field("RunPose", &Enemy::RunPose)
        .field("IdlePose", &Enemy::IdlePose)
        .field("state", &Enemy::state)
        .field("timethink", &Enemy::timethink)
        .field("characterController", &Enemy::characterController)
        .field("DistanceToGround", &Enemy::DistanceToGround)
        .field("isGrounded", &Enemy::isGrounded);
}

void Enemy::onStart() {
    if (!AnimationObject) AnimationObject = gameObject().getComponent<ClipPlayer>();
    characterController = gameObject().getComponent<CharacterController>();
    if (ClipPlayer* player = AnimationObject.get()) player->playQueued(IdlePose);
}

void Enemy::onFrame() {
    const float dt = engine().time().deltaTime();
    Random& random = engine().random();
    // 1. a new decision when the last one has run out: destinations are drawn around the world's
    // origin, not around the soldier, and even a decision to stand draws one
    if (timethink <= 0) {
        // With a PatolDistance of 200, x and z each fall between -200 and 200; y is replaced
        // below.
        targetPosition = {random.range(-PatolDistance, PatolDistance), 0,
                          random.range(-PatolDistance, PatolDistance)};
        timethink = random.range(AiDelayMin, AiDelayMax);
        state = random.range(0, 2);
    } else {
        // timethink starts at 0, so the first frame already decides.
        timethink -= dt;
    }
    // 2.
    isGrounded = GroundChecking();
    // 3. turn toward the destination, on the soldier's own level
    Transform& node = transform();
    const Vector3 position = node.position();
    // Levelled with the soldier so that a difference in height neither tilts it nor shortens its
    // horizontal direction.
    targetPosition.y = position.y;
    Vector3 offset = targetPosition - position;
    // Normalizing a zero offset would divide by zero, so a soldier exactly on its destination gets
    // a zero direction.
    Vector3 toTarget = glm::dot(offset, offset) > 0 ? glm::normalize(offset) : Vector3(0, 0, 0);
    // Covers a share of the remaining turn: at a dt of 0.02 that is a tenth per frame, so the turn
    // slows as it closes in.
    node.setRotation(math::lerp(node.rotation(), math::lookRotation(toTarget), dt * 5));
    // 4. run or stand
    ClipPlayer* player = AnimationObject.get();
    if (state == 0) {
        if (player) player->crossFade(RunPose, 0.3f);
        moveDirection = math::lerp(moveDirection, toTarget, dt * Slip);
    } else if (state == 1) {
        if (player) player->crossFade(IdlePose, 0.3f);
        moveDirection = {0, 0, 0};
    }
    // 5. move, the fall included in the Speed factor
    moveDirection.y = fallvelocity;
    if (CharacterController* mover = characterController.get()) {
        // A fallvelocity of -2 with Speed 3 and a dt of 0.02 moves the soldier down by 0.12.
        mover->move(Vector3(moveDirection.x, fallvelocity, moveDirection.z) * Speed * dt);
    } else {
        warnedNoMover_.warning(engine().log(), [&] {
            return "Enemy on \"" + gameObject().name() +
                   "\" has no character controller; it turns but does not move";
        });
    }
    // 6. gravity; landing leaves the fall speed as it was
    if (!isGrounded) fallvelocity += GravityMult * -90 * dt;
}

void Enemy::describeState(StateWriter& out) const {
    out.number("state", state);
    out.numbers("targetPosition", {targetPosition.x, targetPosition.y, targetPosition.z});
    out.number("timethink", timethink);
    out.flag("isGrounded", isGrounded);
    out.number("fallvelocity", fallvelocity);
}

bool Enemy::GroundChecking() {
    Collider* collider = gameObject().getComponent<Collider>();
    // Without a collider the soldier counts as airborne, whatever the controller would report, and
    // its fall speed keeps growing.
    if (!collider) return false;
    if (CharacterController* mover = characterController.get(); mover && mover->isGrounded())
        return true;
    RaycastHit hit;
    return engine().subsystem<PhysicsWorld>().raycast(collider->bounds().center, {0, -1, 0}, hit,
                                                      DistanceToGround + 0.1f);
}
