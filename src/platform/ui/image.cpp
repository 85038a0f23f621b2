/*
 * Turns an image's fill name into its enum value and writes its state out for inspection.
 */
#include "platform/ui/image.h"

#include "platform/core/state_writer.h"

namespace kestrel {

FillMethod Image::fillMethod() const {
    // The match is exact, case included: "vertical" falls through to Horizontal.
    if (fillMethodName == "Vertical") return FillMethod::Vertical;
    if (fillMethodName == "Radial") return FillMethod::Radial;
    return FillMethod::Horizontal;
}

void Image::describeState(StateWriter& out) const {
    out.text("sprite", sprite);
    out.numbers("color", {color.r, color.g, color.b, color.a});
    out.number("fillAmount", fillAmount);
    out.text("fillMethod", fillMethodName);
}

}  // namespace kestrel
