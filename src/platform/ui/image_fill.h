#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_UI
#error "image_fill.h is private to the ui module: include platform/ui/image.h instead"
#endif
// The triangles of a partly filled image, added to the current command of a draw list; their uv
// stay those of the whole rectangle, so the sprite is cut rather than squeezed.

#include "platform/ui/draw_list_2d.h"
#include "platform/ui/image.h"

namespace kestrel {

// `amount` in 0..1 (the caller has clamped it).
void appendFilled(DrawList2D& list, const UiRect& rect, FillMethod method, float amount,
                  const Color& color);

}  // namespace kestrel
