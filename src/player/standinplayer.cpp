/*
 * Drives a capsule from the input once a frame: it turns, then walks, then fires, so a step and a
 * shot both use the heading just set. fire may let aimAtNearest turn the body and replace the
 * shot's direction, then sends one ray from the eye and passes what it meets to firearmHit. The
 * count in shots_ links the two, since it also picks the aiming height.
 */
#include "player/standinplayer.h"

#include <cmath>
#include <memory>

#include "enemies/damage_sources.h"
#include "kits/npc/npc_brain.h"
#include "kits/npc/npc_player_fire.h"
#include "kits/npc/npc_registry.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/state_writer.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"

using namespace kestrel;

namespace {

constexpr float kGravity = 9.81f;

}  // namespace

void StandInPlayer::describe(Describe<StandInPlayer>& d) {
    d.field("hitpoints", &StandInPlayer::hitpoints)
        .field("moveSpeed", &StandInPlayer::moveSpeed)
        .field("turnRate", &StandInPlayer::turnRate)
        .field("weaponDamage", &StandInPlayer::weaponDamage)
        .field("fireRate", &StandInPlayer::fireRate)
        .field("range", &StandInPlayer::range)
        .field("eyeHeight", &StandInPlayer::eyeHeight)
        .field("autoAim", &StandInPlayer::autoAim)
        .field("inputTimeline", &StandInPlayer::inputTimeline)
        .op("Damage", &StandInPlayer::Damage);
}

void StandInPlayer::onCreate() {
    if (inputTimeline.empty()) return;
    std::string path = engine().contentPath(inputTimeline);
    auto script = std::make_unique<ScriptedInput>();
    if (path.empty() || !script->addTimelineFile(path, &engine().log())) {
        // The loader gets the log itself, so only a path that never reaches it is reported here.
        if (path.empty())
            engine().log().warning("StandInPlayer: input timeline \"" + inputTimeline +
                                   "\" is not under content/; no scripted input");
        return;
    }
    engine().input().addSource(std::move(script));
}

void StandInPlayer::Damage(float damage) {
    // A single NaN would stick in both totals, because every later sum with it is NaN again.
    if (!std::isfinite(damage)) return;
    hitpoints -= damage;
    damageTaken_ += damage;
}

void StandInPlayer::onDisable() {
    // The flag is static and outlives this behaviour; left alone, it would keep the last frame's
    // value.
    NpcPlayerFire::isFirePressed = false;
}

void StandInPlayer::onFrame() {
    float delta = engine().time().deltaTime();
    transform().rotate(Vector3(0, 1, 0), engine().input().axis("Mouse X") * turnRate, Space::World);
    walk(delta);
    bool firing = engine().input().button("Fire1");
    // This follows the button and not the shots, so it stays true between two shots.
    NpcPlayerFire::isFirePressed = firing;
    if (firing && engine().time().time() >= nextShot_ && fireRate > 0) {
        // Counted from now, so a late frame delays the next shot and is not made up by a burst. A
        // fireRate of 4 gives 0.25 s; the test above keeps zero out of the division.
        nextShot_ = engine().time().time() + 1 / fireRate;
        fire();
    }
}

void StandInPlayer::walk(float deltaTime) {
    auto* capsule = gameObject().getComponent<CharacterController>();
    if (!capsule || deltaTime <= 0) return;
    Input& input = engine().input();
    Vector3 way = transform().right() * input.axisRaw("Horizontal") +
                  transform().forward() * input.axisRaw("Vertical");
    way.y = 0;
    // Both axes at 1 give a length of 1.41, cut to 1 so diagonals aren't faster. Shorter vectors
    // stay, so a half-pressed axis walks at half speed and zero is never normalized.
    if (glm::length(way) > 1) way = glm::normalize(way);
    // On the ground a small constant speed keeps pressing the capsule down. In the air the speed
    // builds up: from 0.5, a 0.02 s frame gives about 0.7.
    fall_ = capsule->isGrounded() ? 0.5f : fall_ + kGravity * deltaTime;
    capsule->move(way * moveSpeed * deltaTime - Vector3(0, fall_ * deltaTime, 0));
}

bool StandInPlayer::aimAtNearest(Vector3& direction) {
    Vector3 eye = transform().position() + Vector3(0, eyeHeight, 0);
    auto& physics = engine().subsystem<PhysicsWorld>();
    // Every third shot goes for the head, the others for the chest.
    float height = shots_ % 3 == 0 ? 1.0f : 0.75f;
    // Starts at the range and shrinks with each accepted target; if it is still the range at the
    // end, nothing was found.
    float best = range;
    Vector3 aim{0, 0, 0};
    auto consider = [&](Vector3 point, const Transform& owner) {
        float distance = glm::distance(point, eye);
        if (distance >= best || distance < 0.5f) return;
        RaycastHit hit;
        // The ray runs 0.5 past the point to reach a collider lying just behind it. The target
        // counts as in sight when the ray meets nothing, or first meets something under the
        // target's own transform.
        if (physics.raycast(eye, (point - eye) / distance, hit, distance + 0.5f,
                            kDefaultRaycastLayers, QueryTriggers::Ignore) &&
            !hit.collider->gameObject().transform().isChildOf(owner))
            return;
        best = distance;
        aim = point;
    };
    for (const Ref<NpcBrain>& entry : engine().subsystem<NpcRegistry>().liveNpcs())
        if (NpcBrain* brain = entry.get(); brain && brain->combatant && brain->enabled())
            consider(brain->transform().position() + Vector3(0, brain->eyeHeight * height, 0),
                     brain->transform());
    for (GameObject* plane : engine().findAllWithTag("Plane"))
        consider(plane->transform().position(), plane->transform());
    if (best >= range) return false;
    // Looking at a point at the body's own height turns it about the vertical only; the slope of
    // the shot lives in direction alone.
    transform().lookAt(Vector3(aim.x, transform().position().y, aim.z));
    direction = glm::normalize(aim - eye);
    return true;
}

void StandInPlayer::fire() {
    Vector3 direction = transform().forward();
    // With no target in sight, direction keeps the forward look and the shot is still fired.
    if (autoAim) aimAtNearest(direction);
    // Raised after aiming, so the first shot aims with count 0, at the head. Misses count too.
    ++shots_;
    Vector3 eye = transform().position() + Vector3(0, eyeHeight, 0);
    RaycastHit hit;
    auto& physics = engine().subsystem<PhysicsWorld>();
    if (!physics.raycast(eye, direction, hit, range, kDefaultRaycastLayers, QueryTriggers::Ignore))
        return;
    firearmHit(hit.collider->gameObject(), weaponDamage, transform());
}

void StandInPlayer::describeState(StateWriter& out) const {
    out.number("hitpoints", hitpoints);
    out.number("shotsFired", shots_);
    out.number("damageTaken", damageTaken_);
}
