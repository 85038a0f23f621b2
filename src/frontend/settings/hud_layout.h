#pragma once
// The player's own layout of the on-screen controls, one per screen shape: where the stick and
// look areas lie and where each round control sits and how big it is. The layout editor changes
// it within guards that keep every control whole on the screen and inside the safe area, and
// the profile keeps one a screen aspect (a layout made for a wide phone would not fit a square
// tablet), so a layout never has to be squeezed to fit another shape.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/touch_preferences.h"

namespace kestrel {
class ProfileStore;
}

// The controls the player places, in the order the editor lists them.
struct HudLayout {
    std::vector<kestrel::TouchPlace> places;  // the round controls, "Pause" among them
    kestrel::TouchArea stickArea{}, lookArea{};

    kestrel::TouchPlace* find(std::string_view name);
    const kestrel::TouchPlace* find(std::string_view name) const;
    bool operator==(const HudLayout&) const = default;
};

// The screen the layout is fitted to: its size in pixels and its safe area.
struct HudScreen {
    float width = 1280, height = 720;
    float safeX = 0, safeY = 0, safeWidth = 1280, safeHeight = 720;
};

// The game's layout: the touch layer's own places, and the pause control at the top.
HudLayout defaultHudLayout();

// Radii of the round controls and the least area edge, within which resizing stays.
constexpr float kMinControlRadius = 0.035f;  // screen heights
constexpr float kMaxControlRadius = 0.2f;
constexpr float kMinAreaEdge = 0.15f;  // of the safe area
// Steps that placing and sizing snap to.
constexpr float kSnapStep = 0.025f;  // of the safe area
constexpr float kRadiusStep = 0.005f;

// Moves and shrinks what has to so every control lies whole on the screen, inside its safe area:
// a circle's rim and an area's edges no further out than the safe area's edges.
void keepInsideSafeArea(HudLayout& layout, const HudScreen& screen);
// How far the round control `name` reaches into the nearest other round control, in screen
// pixels; 0 when it is clear of them all (touching is clear). Two controls on top of each other
// could not be told apart under a finger, so the editor never lets a drag push one into another.
float overlapOf(const HudLayout& layout, std::string_view name, const HudScreen& screen);
// `value` to the nearest multiple of `step`.
float snapped(float value, float step);

// The profile key of the layout for a screen of this shape ("settings.layout.178" at 16:9).
std::string hudLayoutKey(const HudScreen& screen);
std::string encodeHudLayout(const HudLayout& layout);
// None for text that is not a whole layout of every control the game has.
std::optional<HudLayout> decodeHudLayout(std::string_view text);

// The layout saved for the screen's shape, guarded for the screen; the default layout when none
// is saved or the saved one is unreadable.
HudLayout loadHudLayout(const kestrel::ProfileStore& profile, const HudScreen& screen);
void saveHudLayout(kestrel::ProfileStore& profile, const HudScreen& screen,
                   const HudLayout& layout);
// The default layout again for the screen's shape.
void resetHudLayout(kestrel::ProfileStore& profile, const HudScreen& screen);
