/*
 * Answers what a text widget shows and how it is aligned, reading the public fields on each call,
 * so edits need no notification.
 */
#include "platform/ui/text.h"

#include "platform/core/game_object.h"
#include "platform/core/state_writer.h"

namespace kestrel {

std::string Text::shown() const {
    return gameObject().activeInHierarchy() ? text : std::string();
}

TextAlignment Text::alignment() const {
    if (alignmentName == "Center") return TextAlignment::Center;
    if (alignmentName == "Right") return TextAlignment::Right;
    return TextAlignment::Left;
}

// Reports the raw field, not shown(), so a hidden object's text still appears.
void Text::describeState(StateWriter& out) const {
    out.text("text", text);
    out.numbers("color", {color.r, color.g, color.b, color.a});
    out.number("fontSize", fontSize);
    out.text("alignment", alignmentName);
}

}  // namespace kestrel
