#pragma once
// The HUD layout editor's handling of the pointer, apart from its drawing: a press on a control
// picks it up and a drag moves it; a press on a control's corner handle resizes it; a press
// elsewhere takes the stick or look area under it. Every step snaps to a grid and is guarded, so
// what the player lets go of is always on the screen, inside the safe area, and clear of the
// other round controls. Works in screen pixels (y down), as the pointer reports them, whether a
// finger or the mouse moves it. With the left hand chosen it shows and edits the layout mirrored,
// as the player will see it.

#include <optional>
#include <string>

#include "frontend/settings/hud_layout.h"
#include "platform/ui/ui_rect.h"

class LayoutEditing {
public:
    LayoutEditing(HudLayout layout, HudScreen screen, bool mirrored);

    // The edges of the pointer, in screen pixels.
    void press(kestrel::Vector2 at);
    void drag(kestrel::Vector2 at);
    // True when something was moved or resized since the press.
    bool release();

    const HudLayout& layout() const { return layout_; }
    const HudScreen& screen() const { return screen_; }
    // What the player is holding: a control's or an area's name ("Fire1", "stick"), empty when
    // nothing.
    const std::string& held() const { return held_; }

    // Where each part is drawn, in screen pixels.
    kestrel::UiRect placeBox(const kestrel::TouchPlace& place) const;  // the circle's square
    kestrel::UiRect areaBox(const kestrel::TouchArea& area) const;
    // The resize handle at the box's lower right corner.
    static kestrel::UiRect handleOf(const kestrel::UiRect& box);
    static constexpr float kHandle = 26;  // pixels

private:
    kestrel::Vector2 toSafe(kestrel::Vector2 pixels) const;  // mirrored when left-handed
    kestrel::TouchArea* area(const std::string& name);

    HudLayout layout_;
    HudScreen screen_;
    bool mirrored_;
    std::string held_;
    bool resizing_ = false;
    bool changed_ = false;
    kestrel::Vector2 grabbedAt_{};      // the pointer at the press, safe-area fractions
    kestrel::TouchPlace placeAtPress_;  // what was held, as it was at the press
    kestrel::TouchArea areaAtPress_{};
};
