#pragma once
// A gun turret. It turns its own object about its up axis and pitches a separate barrel so that
// both point at the player plus a small random offset, and fires a shell every `shotPeroid`
// seconds while both axes are on target. The mode decides how strict the firing test is:
//   Idle        the player within shotRange, and the line of fire toward the player first meets
//               something not tagged "Terrain" within that distance
//   Aggressive  no further test
//   Patrol      the turret does nothing at all
//   Guarder     the line of fire, of any length, first meets something not tagged "Terrain"
// A ray that meets nothing blocks the shot as surely as terrain does. OnDamage (bound to a scene
// event) switches to Guarder for good.
//
// Yaw is measured with three helper nodes: `gyro` is put level with the target above the pivot
// `gyroBase` and turned to face it, and `h_Gyro` is given that pose as a visible marker.
// Turning rates are proportional: each frame closes the error by rotInterpolation × frame time,
// so the turret slows as it comes on target.

#include "platform/core/behaviour.h"
#include "platform/core/template_library.h"

class AITankHeadyBehaviour : public kestrel::Behaviour {
public:
    enum class AIType { Idle = 0, Aggressive = 1, Patrol = 2, Guarder = 3 };
    friend kestrel::EnumNames<AIType> enumNames(AIType) {
        return {{"Idle", AIType::Idle},
                {"Aggressive", AIType::Aggressive},
                {"Patrol", AIType::Patrol},
                {"Guarder", AIType::Guarder}};
    }
    // Elevation limits of the barrel, degrees from the turret's up axis.
    static constexpr float kHighestAim = 70;
    static constexpr float kLowestAim = 100;

    bool h_Aimed = false;                         // yaw on target this frame
    bool v_Aimed = false;                         // barrel pitch on target this frame
    float shotTimeCounter = 0;                    // seconds since the last shot
    kestrel::Ref<kestrel::Transform> mainPlayer;  // the object named "MainPlayer", found at start
    kestrel::Vector3 target{0, 0, 0};             // this frame's aim point: the player plus offset
    kestrel::Vector3 offset{0, 0, 0};  // (x, 0, z), each in [-randomOffset, randomOffset]
    float shotRange = 40;              // range of the Idle mode
    float rotInterpolation = 10;       // turning rate factor
    float shotPeroid = 5;              // seconds between shots at least
    float randomOffset = 2;
    kestrel::Ref<kestrel::Transform> canonSP;  // barrel tip: spawn point and ray origin
    kestrel::Ref<kestrel::Transform> canon;    // the barrel, pitched about its local right axis
    AIType currentType = AIType::Idle;
    kestrel::Ref<kestrel::Transform> gyroBase;  // pivot of the yaw measurement
    kestrel::Ref<kestrel::Transform> h_Gyro;    // marker given the measured yaw pose
    kestrel::Ref<kestrel::Transform> gyro;      // measuring node
    kestrel::TemplateRef shotFlame;             // muzzle flash
    kestrel::TemplateRef tankShell;

    void onStart() override;
    void onFrame() override;
    void OnDamage();
    void describeState(kestrel::StateWriter& out) const override;

    int shotsFired() const { return shotsFired_; }

    static void describe(kestrel::Describe<AITankHeadyBehaviour>& d);

private:
    bool setUpIsComplete();
    void drawOffset();
    void aimBarrel(float deltaTime);
    void measureYaw();
    void aimTurret(float deltaTime);
    bool mayFire();
    // Whether a ray from the barrel tip toward the player first meets something not tagged
    // "Terrain" within `length`.
    bool lineOfFireIsClear(float length);
    void fire();

    bool idle_ = false;
    int shotsFired_ = 0;
};
