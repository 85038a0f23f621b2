#pragma once
// A retained image: a sprite (content/sprites/NAME.png) or, with no sprite, a flat rectangle, in
// `color`. `fillAmount` (0..1) shows part of it, as health bars and cooldown dials do:
//   "Horizontal" from the left, "Vertical" from the bottom, "Radial" clockwise from the top.
// A sprite that can't be found is logged once by name and drawn as a flat placeholder.
// Images take touches (`raycastTarget`), so a panel's background keeps them from the widgets
// under it.

#include <string>

#include "platform/core/component.h"

namespace kestrel {

enum class FillMethod { Horizontal, Vertical, Radial };

class Image final : public Component {
public:
    std::string sprite;  // empty: a flat colour
    Color color{1, 1, 1, 1};
    float fillAmount = 1;
    // "Horizontal", "Vertical" or "Radial" in scene files.
    std::string fillMethodName = "Horizontal";
    bool raycastTarget = true;

    // The fill method by name; an unknown name reads as Horizontal.
    FillMethod fillMethod() const;

    void describeState(StateWriter& out) const override;
    static void describe(Describe<Image>& d) {
        d.field("sprite", &Image::sprite)
            .field("color", &Image::color)
            .field("fillAmount", &Image::fillAmount)
            .field("fillMethod", &Image::fillMethodName)
            .field("raycastTarget", &Image::raycastTarget);
    }
};

}  // namespace kestrel
