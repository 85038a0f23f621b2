#pragma once
// A retained text widget. What it shows is its text while its object is active; the UI lays it
// out in its rectangle into the frame's draw list, which the 2D renderer draws.

#include <string>

#include "platform/core/component.h"
#include "platform/ui/draw_list_2d.h"

namespace kestrel {

class Text final : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 14;  // canvas units (pixels at scale 1)
    // "Left", "Center" or "Right" in its rectangle, in scene files; unknown names read as Left.
    std::string alignmentName = "Left";

    TextAlignment alignment() const;

    // What a player sees: the text, or nothing while the object is hidden.
    std::string shown() const;
    void describeState(StateWriter& out) const override;

    static void describe(Describe<Text>& d) {
        d.field("text", &Text::text)
            .field("color", &Text::color)
            .field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignmentName);
    }
};

}  // namespace kestrel
