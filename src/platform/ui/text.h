#pragma once
// A retained text widget. What it shows is its text while its object is active; the headless
// backend only keeps it, the GL backend draws it.

#include <string>

#include "platform/core/component.h"

namespace kestrel {

class Text final : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 14;  // pixels

    // What a player sees: the text, or nothing while the object is hidden.
    std::string shown() const;
    void describeState(StateWriter& out) const override;

    static void describe(Describe<Text>& d) {
        d.field("text", &Text::text)
            .field("color", &Text::color)
            .field("fontSize", &Text::fontSize);
    }
};

}  // namespace kestrel
