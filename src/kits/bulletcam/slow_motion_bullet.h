#pragma once
// The slow-motion bullet of a far shot: it slows the game down while it flies along its forward
// at `speed` in game time, and its own camera (a child) shows the flight over the player's view.
// Each frame it casts a ray the length of its step, so it cannot pass through a thin wall. On a
// hit it tells the struck object's hit receivers ("bulletHit" with the point), hands the hit to
// the game's receivers (slow_motion_hits.h), and lingers a moment before it goes; past its range or
// lifetime it simply goes. Whenever the flight ends, also by hiding or destroying the bullet, the
// time scale returns to what it was and the camera is switched off.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_types.h"
#include "platform/render/camera.h"

namespace kestrel {

class SlowMotionBullet final : public Behaviour {
public:
    float speed = 120;                      // units per game second
    float slowScale = 0.2f;                 // the time scale while it flies
    float maxRange = 250;                   // units flown before it gives up
    float lifetime = 4;                     // game seconds before it gives up
    float linger = 0.5f;                    // game seconds it stays at the point of impact
    int mask = int(kDefaultRaycastLayers);  // layers it strikes
    Ref<Camera> followCamera;               // optional; shown only while the bullet flies

    bool flying() const { return flying_; }
    float distanceFlown() const { return distance_; }

    static void describe(Describe<SlowMotionBullet>& d);

protected:
    void onStart() override;
    void onFrame() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void strike(const RaycastHit& hit);
    // Ends the flight once: time back to its scale before, the camera off.
    void endFlight();

    bool flying_ = false;
    bool slowedTime_ = false;  // this bullet set the slow scale and owes the restore
    float scaleBefore_ = 1;
    float distance_ = 0;
    float age_ = 0;
};

}  // namespace kestrel
