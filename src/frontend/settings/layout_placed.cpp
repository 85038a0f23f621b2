/*
 * Places its widget anew late in each frame from the layout in Settings, so an edit or a new
 * screen shape shows without any notification. With no such control, rectangle or canvas, the
 * widget stays where it was.
 */
#include "frontend/settings/layout_placed.h"

#include "frontend/settings/settings.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

using namespace kestrel;

void LayoutPlaced::onLateFrame() {
    const Settings& settings = engine().subsystem<Settings>();
    const TouchPlace* place = settings.layout().find(control);
    RectTransform* rect = gameObject().getComponent<RectTransform>();
    const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
    if (!place || !rect || !canvas) return;
    const Vector2 screen = engine().subsystem<UiSystem>().screenSize();
    const float scale = canvas->scaleFor(screen);
    // Pixels to canvas units: a radius of 0.05 on a screen 1080 high is 108 pixels across, 72
    // units at a canvas scale of 1.5.
    const float side = 2 * place->radius * screen.y / (scale > 0 ? scale : 1);
    Vector2 at = place->position;
    if (settings.current().leftHanded) at.x = 1 - at.x;
    rect->anchorMin = rect->anchorMax = at;
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {side, side};
}
