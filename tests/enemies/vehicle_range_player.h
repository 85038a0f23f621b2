#pragma once
// The Vehicle Range as shipped with the player template in it, and a gunner that plays the
// player: it takes up the rocket launcher the way a player does (stepping back from the first
// gun on "CycleWeapons"), turns the player's body and tilts the look through "Mouse Y" toward a
// target, leading it by the rocket's flight time, and pulls the trigger through "Fire1" once the
// crosshair is on it. Everything the player does goes through the input layer but the turn of
// the body, which is set as the body-turn behaviour would leave it.

#include <algorithm>
#include <cmath>
#include <memory>

#include "kits/weapons/camera_look.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "player/playercontroller.h"
#include "player/rocket_launcher.h"
#include "support/engine_fixture.h"

class VehicleRangePlayer : public EngineTest {
protected:
    static constexpr float kRocketSpeed = 60;  // the PlayerRocket template's

    void openRange() {
        auto input = std::make_unique<kestrel::ScriptedInput>();
        script = input.get();
        engine->input().addSource(std::move(input));
        ASSERT_TRUE(engine->openScene("Vehicle Range").ok());
        kestrel::GameObject* found = engine->find("MainPlayer");
        ASSERT_TRUE(found);
        player = found;
        look = found->getComponentInChildren<kestrel::CameraLook>();
        launcher = found->getComponentInChildren<RocketLauncher>(true);
        ASSERT_TRUE(look && launcher);
        // The test is about the weapons, not about surviving: the player outheals the fire.
        found->getComponent<playercontroller>()->regen = 1e6f;
    }

    kestrel::ScriptedInput::At next() const {
        return kestrel::ScriptedInput::At::frame(engine->time().frameCount() + 1);
    }

    // Steps back from the first gun to the last weapon of the list, the launcher, and waits until
    // it is in hand.
    void takeUpTheLauncher() {
        engine->runSeconds(2.2);  // the selector takes no change in its first two seconds
        script->axis(next(), "CycleWeapons", -1, kestrel::ScriptedInput::For::frames(1));
        for (int frame = 0; frame < 120 && !launcher->gameObject().activeInHierarchy(); ++frame)
            engine->runFrame();
        frames(2);
    }

    kestrel::Transform& eye() const {
        return launcher->aim.get() ? *launcher->aim.get() : look->transform();
    }

    // One frame of aiming at `point` (moving at `velocity`): the body turns, the look tilts, and
    // the trigger is pulled when the look is within `tolerance` degrees. Returns whether it fired.
    bool aimAndFire(kestrel::Vector3 point, kestrel::Vector3 velocity, float tolerance = 0.6f) {
        const kestrel::Vector3 from = eye().position();
        kestrel::Vector3 aim = point;
        for (int i = 0; i < 3; ++i)
            aim = point + velocity * (glm::distance(aim, from) / kRocketSpeed);
        const kestrel::Vector3 to = aim - from;
        const float yaw = std::atan2(to.x, to.z) * kestrel::math::kRadToDeg;
        const float pitch =
            std::atan2(to.y, std::hypot(to.x, to.z)) * kestrel::math::kRadToDeg;  // up
        player->transform().setLocalEulerAngles({0, yaw, 0});
        const float tilt = std::clamp(pitch, look->minimumY, look->maximumY) - look->pitch();
        if (std::abs(tilt) > 1e-3f)
            script->motion(next(), "Mouse Y", tilt / look->sensitivityY,
                           kestrel::ScriptedInput::For::frames(1));
        const bool onTarget =
            kestrel::math::angle(eye().forward(), to) < tolerance && std::abs(pitch) < 59;
        if (onTarget) script->hold(next(), kestrel::ScriptedInput::For::frames(1), "Fire1");
        engine->runFrame();
        return onTarget;
    }

    kestrel::ScriptedInput* script = nullptr;
    kestrel::GameObject* player = nullptr;
    kestrel::CameraLook* look = nullptr;
    RocketLauncher* launcher = nullptr;
};
