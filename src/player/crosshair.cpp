#include "player/crosshair.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "player/genericshooter.h"
#include "player/weaponselector.h"

using namespace kestrel;

void Crosshair::describe(Describe<Crosshair>& d) {
    d.field("inventory", &Crosshair::inventory)
        .field("up", &Crosshair::up)
        .field("down", &Crosshair::down)
        .field("left", &Crosshair::left)
        .field("right", &Crosshair::right)
        .field("minimumGap", &Crosshair::minimumGap);
}

// The active weapon's spread: a bullet leaves at up to this much sideways and up per unit ahead.
float Crosshair::spread() const {
    weaponselector* selector = inventory.get();
    if (!selector || selector->currentWeapon < 0 ||
        size_t(selector->currentWeapon) >= selector->Weapons.size())
        return 0;
    Transform* node = selector->Weapons[size_t(selector->currentWeapon)].get();
    genericShooter* gun = node ? node->gameObject().getComponent<genericShooter>() : nullptr;
    return gun ? gun->spread() : 0;
}

void Crosshair::onLateFrame() {
    // Where the spread lands on the screen: a sideways offset s per unit ahead is s / tan(half
    // the field of view) of half the screen's height away from the centre.
    const Vector2 screen = engine().subsystem<UiSystem>().screenSize();
    const Camera* eye = engine().subsystem<Renderer>().mainCamera();
    const float halfView =
        std::tan(math::kDegToRad * std::clamp(eye ? eye->fieldOfView : 60.0f, 1.0f, 179.0f) / 2);
    float pixels = spread() / halfView * screen.y / 2;
    const Canvas* canvas = nullptr;
    for (Transform* at = &transform(); at && !canvas; at = at->parent())
        canvas = at->gameObject().getComponent<Canvas>();
    const float scale = canvas ? canvas->scaleFor(screen) : 1;
    gap_ = std::max(minimumGap, pixels / std::max(scale, 1e-3f));
    if (RectTransform* arm = up.get()) arm->anchoredPosition = {0, -gap_};
    if (RectTransform* arm = down.get()) arm->anchoredPosition = {0, gap_};
    if (RectTransform* arm = left.get()) arm->anchoredPosition = {-gap_, 0};
    if (RectTransform* arm = right.get()) arm->anchoredPosition = {gap_, 0};
}
