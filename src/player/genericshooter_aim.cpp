#include <algorithm>

#include "frontend/settings/settings.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "player/genericshooter.h"
#include "player/playercontroller.h"

// Pose, aim and zoom: where the weapon sits (retracted, running, aiming or at the hip), the spread
// that goes with it, and the two cameras' fields of view easing toward the pose's.

using namespace kestrel;

void genericShooter::zoom(float dt) {
    // The player's field of view widens or narrows the hip view and the zoom alike, at once
    // when the settings change (even paused); the zoom still glides.
    const Settings& settings = engine().subsystem<Settings>();
    const float viewScale = settings.fieldOfViewScale();
    if (mainCamera && settings.version() != settingsSeen) {
        mainCamera->fieldOfView = std::clamp(nextField * viewScale, 1.0f, 179.0f);
        settingsSeen = settings.version();
    }
    if (mainCamera)
        mainCamera->fieldOfView =
            math::lerp(mainCamera->fieldOfView, nextField * viewScale, 2 * dt);
    if (Camera* weaponView = weaponcamera.get())
        weaponView->fieldOfView = math::lerp(weaponView->fieldOfView, weaponnextfield, 2 * dt);
}

void genericShooter::pose(float step) {
    Transform& node = transform();
    const bool running = playercontrol && playercontrol->running;
    if (retract) {
        canaim = canfire = false;
        node.setLocalPosition(math::moveTowards(node.localPosition(), retractPos, 2 * step));
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else if (running) {
        canfire = false;
        node.setLocalPosition(math::moveTowards(node.localPosition(), runposition, step));
        wantedrotation = Vector3(runXrotation, runYrotation, 0);
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else {
        canfire = true;
        wantedrotation = Vector3(0, 0, 0);
        const bool aiming = held("Aim") && canaim;
        if (aiming) {
            inaccuracy = spreadAim;
            node.setLocalPosition(math::moveTowards(node.localPosition(), aimposition, step));
            recoil = 1;
            weaponnextfield = weaponaimFOV;
            nextField = aimFOV;
        } else {
            inaccuracy = spreadNormal;
            node.setLocalPosition(math::moveTowards(node.localPosition(), normalposition, step));
            nextField = normalFOV;
            weaponnextfield = weaponnormalFOV;
            recoil = 5;
        }
    }
    node.setLocalRotation(
        math::lerp(node.localRotation(), math::fromEuler(wantedrotation), 3 * step));
}
