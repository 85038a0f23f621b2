#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_RENDER
#error "touch_overlay.h is private to its module: include platform/render/renderer.h instead"
#endif
// The look of the on-screen touch controls, as 2D commands over everything else: the stick's
// base and knob while a finger holds it, and each button as a disc, brighter while pressed,
// with its name on it.

#include "platform/core/math_types.h"

namespace kestrel {

class TouchControls;
class DrawList2D;

// Appends the controls' commands to `out` for a screen of `screen` pixels; nothing when they are
// hidden.
void drawTouchControls(const TouchControls& controls, Vector2 screen, DrawList2D& out);

}  // namespace kestrel
