/*
 * Flies the bullet in steps and ends the flight by a hit, by range or by age. onStart slows time
 * and raises the camera, onFrame moves the bullet while flying_ is set, and strike passes a hit
 * on. All endings go through endFlight, which may run again when the object is later disabled or
 * destroyed; slowedTime_ keeps the time scale from being restored twice.
 */
#include "kits/bulletcam/slow_motion_bullet.h"

#include <algorithm>

#include "kits/bulletcam/slow_motion_hits.h"
#include "platform/core/engine.h"
#include "platform/core/messages.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"

namespace kestrel {

void SlowMotionBullet::describe(Describe<SlowMotionBullet>& d) {
    d.field("speed", &SlowMotionBullet::speed)
        .field("slowScale", &SlowMotionBullet::slowScale)
        .field("maxRange", &SlowMotionBullet::maxRange)
        .field("lifetime", &SlowMotionBullet::lifetime)
        .field("linger", &SlowMotionBullet::linger)
        .field("mask", &SlowMotionBullet::mask)
        .field("followCamera", &SlowMotionBullet::followCamera);
}

void SlowMotionBullet::onStart() {
    flying_ = true;
    Time& time = engine().time();
    // A paused game stays paused, and a bullet fired while another one has the game slowed
    // leaves the restore to that one.
    scaleBefore_ = time.timeScale();
    // With slowScale 0.2, a scale of 1 drops to 0.2; a scale of 0 or 0.2 fails the test, and this
    // bullet then owes no restore.
    if (scaleBefore_ > slowScale) {
        time.setTimeScale(slowScale);
        slowedTime_ = true;
    }
    if (Camera* camera = followCamera.get()) {
        // Drawn last, over the player's world and weapon cameras, but never the main camera
        // (the one the listener follows).
        camera->setEnabled(false);
        if (Camera* main = engine().subsystem<Renderer>().mainCamera())
            camera->depth = std::max(camera->depth, main->depth + 1);
        camera->setEnabled(true);
    }
}

void SlowMotionBullet::onFrame() {
    if (!flying_) return;
    const float delta = engine().time().deltaTime();
    age_ += delta;
    // The last step is cut to the range left: with 249 of 250 units flown, a step of 2.4 becomes
    // 1, and the range test below ends the flight. A frame with no game time gives a step of 0 and
    // casts no ray.
    const float step = std::min(speed * delta, maxRange - distance_);
    if (step > 0) {
        Transform& node = transform();
        RaycastHit hit;
        if (engine().subsystem<PhysicsWorld>().raycast(node.position(), node.forward(), hit, step,
                                                       uint32_t(mask), QueryTriggers::Ignore)) {
            // Moved before strike, which hands this node to the receivers and leaves it lingering
            // there.
            node.setPosition(hit.point);
            distance_ += hit.distance;
            strike(hit);
            return;
        }
        node.setPosition(node.position() + node.forward() * step);
        distance_ += step;
    }
    if (distance_ >= maxRange || age_ >= lifetime) {
        endFlight();
        engine().destroy(gameObject());
    }
}

void SlowMotionBullet::strike(const RaycastHit& hit) {
    GameObject& struck = hit.collider->gameObject();
    sendMessage(struck, "bulletHit", hit.point, Receiver::Optional);
    handSlowMotionHit(struck, transform());
    // Time and camera are restored at the impact, not after the linger.
    endFlight();
    engine().destroy(gameObject(), linger);
}

void SlowMotionBullet::endFlight() {
    flying_ = false;
    if (slowedTime_) {
        slowedTime_ = false;
        // Someone else's change (a pause) since the shot is left alone.
        Time& time = engine().time();
        if (time.timeScale() == slowScale) time.setTimeScale(scaleBefore_);
    }
    if (Camera* camera = followCamera.get()) camera->setEnabled(false);
}

void SlowMotionBullet::onDisable() {
    endFlight();
}

void SlowMotionBullet::onDestroy() {
    endFlight();
}

}  // namespace kestrel
