/*
 * Builds, fits, stores and restores the player's arrangement of the touch controls. Positions are
 * fractions of the safe area, while radii are fractions of the full screen height, so fitting and
 * overlap tests convert between the two. A layout is kept in the profile as one line of text under
 * a key made from the screen's shape. Loading falls back to the defaults when that text is absent
 * or rejected, then fits the result to the current screen.
 */
#include "frontend/settings/hud_layout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/input/touch_controls.h"
#include "platform/profile/profile_store.h"

using namespace kestrel;

namespace {

bool finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// One non-finite number resets the whole area to the full square. The size is settled before the
// position, whose upper limit depends on it: with size 0.4, a position of 0.8 moves back to 0.6.
void keepArea(TouchArea& area) {
    if (!finite(area.position) || !finite(area.size)) area = {{0, 0}, {1, 1}};
    for (int axis = 0; axis < 2; ++axis) {
        float& size = area.size[axis];
        float& at = area.position[axis];
        size = std::clamp(size, kMinAreaEdge, 1.0f);
        at = std::clamp(at, 0.0f, 1 - size);
    }
}

}  // namespace

// The pointer leads into `places`, so adding or removing a place can invalidate it.
TouchPlace* HudLayout::find(std::string_view name) {
    for (TouchPlace& place : places)
        if (place.name == name) return &place;
    return nullptr;
}

const TouchPlace* HudLayout::find(std::string_view name) const {
    return const_cast<HudLayout*>(this)->find(name);
}

// decodeHudLayout requires each name listed here, so adding or renaming a control makes previously
// saved texts fail and brings the defaults back.
HudLayout defaultHudLayout() {
    const TouchLayout touch = TouchLayout::defaults();
    HudLayout layout;
    for (const TouchLayout::ButtonPlace& button : touch.buttons)
        layout.places.push_back({button.name, button.position, button.radius});
    // Beside the kill counter at the top, where the mission HUD has always put it.
    layout.places.push_back({"Pause", {0.62f, 0.07f}, 0.05f});
    layout.stickArea = touch.stickArea;
    layout.lookArea = touch.lookArea;
    return layout;
}

void keepInsideSafeArea(HudLayout& layout, const HudScreen& screen) {
    const float safeWidth = std::max(screen.safeWidth, 1.0f);
    const float safeHeight = std::max(screen.safeHeight, 1.0f);
    // The largest circle the safe area holds.
    const float largest = std::min(safeWidth, safeHeight) / 2 / std::max(screen.height, 1.0f);
    for (TouchPlace& place : layout.places) {
        if (!finite(place.position)) place.position = {0.5f, 0.5f};
        if (!std::isfinite(place.radius)) place.radius = kMinControlRadius;
        place.radius =
            std::clamp(place.radius, kMinControlRadius, std::min(kMaxControlRadius, largest));
        // The radius as fractions of the safe area's width and height.
        const float rx = place.radius * screen.height / safeWidth;
        // With radius 0.05, height 1000 and a safe area of 2000 by 1000, rx is 0.025 and ry is
        // 0.05, so x stays within 0.025 to 0.975.
        const float ry = place.radius * screen.height / safeHeight;
        // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
        // requires.
        place.position.x = std::clamp(place.position.x, rx, std::max(rx, 1 - rx));
        place.position.y = std::clamp(place.position.y, ry, std::max(ry, 1 - ry));
    }
    keepArea(layout.stickArea);
    keepArea(layout.lookArea);
}

// Gives the deepest overlap of the named control with another, in the screen's own units, or 0 for
// an unknown name. On a height of 1000, two radii of 0.05 reach 100, so centres 70 apart overlap
// by 30. The stick and look areas don't count.
float overlapOf(const HudLayout& layout, std::string_view name, const HudScreen& screen) {
    const TouchPlace* held = layout.find(name);
    if (!held) return 0;
    auto centre = [&](const TouchPlace& place) {
        return Vector2{screen.safeX + place.position.x * screen.safeWidth,
                       screen.safeY + place.position.y * screen.safeHeight};
    };
    float deepest = 0;
    for (const TouchPlace& other : layout.places) {
        if (&other == held) continue;
        const Vector2 apart = centre(other) - centre(*held);
        const float reach = (held->radius + other.radius) * screen.height;
        deepest = std::max(deepest, reach - std::hypot(apart.x, apart.y));
    }
    return deepest;
}

// Rounds to the nearest multiple of a non-zero step: 0.37 with step 0.05 is 7.4 steps, giving
// 0.35.
float snapped(float value, float step) {
    return std::round(value / step) * step;
}

std::string hudLayoutKey(const HudScreen& screen) {
    const float aspect = screen.width / std::max(screen.height, 1.0f);
    // Portrait and landscape of one phone are different shapes; the hundredths tell a 16:9 phone
    // (178) from a 5:3 one (167) and an 18:9 one (200).
    return "settings.layout." + std::to_string(int(std::lround(aspect * 100)));
}

std::string encodeHudLayout(const HudLayout& layout) {
    std::ostringstream out;
    // Four significant digits, not decimals: 0.123456 is written as 0.1235.
    out.precision(4);
    auto area = [&](const char* name, const TouchArea& a) {
        out << name << ' ' << a.position.x << ' ' << a.position.y << ' ' << a.size.x << ' '
            << a.size.y << ';';
    };
    area("stick", layout.stickArea);
    area("look", layout.lookArea);
    for (const TouchPlace& place : layout.places)
        out << place.name << ' ' << place.position.x << ' ' << place.position.y << ' '
            << place.radius << ';';
    return out.str();
}

// All or nothing: an unknown name, a short entry or a missing control rejects the whole text. A
// repeated entry overwrites the earlier one, and ranges are not checked here.
std::optional<HudLayout> decodeHudLayout(std::string_view text) {
    HudLayout layout = defaultHudLayout();
    // Slots 0 and 1 stand for stick and look; the place at index 3 uses slot 5.
    std::vector<bool> seen(layout.places.size() + 2, false);
    std::istringstream in{std::string(text)};
    std::string entry;
    while (std::getline(in, entry, ';')) {
        std::istringstream fields(entry);
        std::string name;
        if (!(fields >> name)) continue;
        if (name == "stick" || name == "look") {
            TouchArea area;
            if (!(fields >> area.position.x >> area.position.y >> area.size.x >> area.size.y))
                return std::nullopt;
            (name == "stick" ? layout.stickArea : layout.lookArea) = area;
            seen[name == "stick" ? 0 : 1] = true;
            continue;
        }
        TouchPlace* place = layout.find(name);
        if (!place) return std::nullopt;
        if (!(fields >> place->position.x >> place->position.y >> place->radius))
            return std::nullopt;
        // The subtraction yields the place's index, which holds because `places` doesn't grow
        // during the loop.
        seen[2 + size_t(place - layout.places.data())] = true;
    }
    if (std::find(seen.begin(), seen.end(), false) != seen.end()) return std::nullopt;
    return layout;
}

HudLayout loadHudLayout(const ProfileStore& profile, const HudScreen& screen) {
    std::optional<HudLayout> saved;
    const std::string key = hudLayoutKey(screen);
    if (profile.hasKey(key)) saved = decodeHudLayout(profile.getString(key));
    HudLayout layout = saved ? *saved : defaultHudLayout();
    // Saved values need fitting too, since the key records only the aspect ratio and not the safe
    // area.
    keepInsideSafeArea(layout, screen);
    return layout;
}

// Stores the layout exactly as given, so a caller wanting it fitted must do that first, as
// resetHudLayout does.
void saveHudLayout(ProfileStore& profile, const HudScreen& screen, const HudLayout& layout) {
    profile.setString(hudLayoutKey(screen), encodeHudLayout(layout));
}

void resetHudLayout(ProfileStore& profile, const HudScreen& screen) {
    // Written out rather than deleted: the profile's keys are only ever overwritten.
    HudLayout layout = defaultHudLayout();
    keepInsideSafeArea(layout, screen);
    saveHudLayout(profile, screen, layout);
}
