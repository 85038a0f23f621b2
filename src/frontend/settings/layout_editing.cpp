#include "frontend/settings/layout_editing.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace kestrel;

LayoutEditing::LayoutEditing(HudLayout layout, HudScreen screen, bool mirrored)
    : layout_(std::move(layout)), screen_(screen), mirrored_(mirrored) {
    keepInsideSafeArea(layout_, screen_);
}

Vector2 LayoutEditing::toSafe(Vector2 pixels) const {
    Vector2 at{(pixels.x - screen_.safeX) / std::max(screen_.safeWidth, 1.0f),
               (pixels.y - screen_.safeY) / std::max(screen_.safeHeight, 1.0f)};
    if (mirrored_) at.x = 1 - at.x;
    return at;
}

UiRect LayoutEditing::placeBox(const TouchPlace& place) const {
    const float x = mirrored_ ? 1 - place.position.x : place.position.x;
    const float radius = place.radius * screen_.height;
    return {screen_.safeX + x * screen_.safeWidth - radius,
            screen_.safeY + place.position.y * screen_.safeHeight - radius, 2 * radius, 2 * radius};
}

UiRect LayoutEditing::areaBox(const TouchArea& area) const {
    const float x = mirrored_ ? 1 - area.position.x - area.size.x : area.position.x;
    return {screen_.safeX + x * screen_.safeWidth,
            screen_.safeY + area.position.y * screen_.safeHeight, area.size.x * screen_.safeWidth,
            area.size.y * screen_.safeHeight};
}

UiRect LayoutEditing::handleOf(const UiRect& box) {
    // Inside the box, so a control against the screen's edge keeps its handle on the screen.
    return {box.x + box.width - kHandle, box.y + box.height - kHandle, kHandle, kHandle};
}

TouchArea* LayoutEditing::area(const std::string& name) {
    return name == "stick" ? &layout_.stickArea : name == "look" ? &layout_.lookArea : nullptr;
}

void LayoutEditing::press(Vector2 at) {
    held_.clear();
    resizing_ = changed_ = false;
    grabbedAt_ = toSafe(at);
    auto inside = [&](const UiRect& r) {
        return at.x >= r.x && at.y >= r.y && at.x < r.x + r.width && at.y < r.y + r.height;
    };
    // Handles first (they lie over their control's rim), then the round controls, topmost
    // (last drawn) first, then the areas under them.
    for (auto place = layout_.places.rbegin(); place != layout_.places.rend(); ++place) {
        if (inside(handleOf(placeBox(*place)))) {
            held_ = place->name;
            resizing_ = true;
            placeAtPress_ = *place;
            return;
        }
    }
    for (auto place = layout_.places.rbegin(); place != layout_.places.rend(); ++place) {
        const UiRect box = placeBox(*place);
        const float radius = box.width / 2;
        if (std::hypot(at.x - (box.x + radius), at.y - (box.y + radius)) <= radius) {
            held_ = place->name;
            placeAtPress_ = *place;
            return;
        }
    }
    for (const char* name : {"stick", "look"}) {
        const UiRect box = areaBox(*area(name));
        if (inside(handleOf(box)) || inside(box)) {
            held_ = name;
            resizing_ = inside(handleOf(box));
            areaAtPress_ = *area(name);
            return;
        }
    }
}

void LayoutEditing::drag(Vector2 at) {
    if (held_.empty()) return;
    const HudLayout before = layout_;
    const Vector2 now = toSafe(at);
    const Vector2 moved = now - grabbedAt_;
    if (TouchArea* held = area(held_)) {
        if (resizing_) {
            // Mirrored, the handle sits at the lower left: the area grows to the left.
            held->size = {
                snapped(areaAtPress_.size.x + (mirrored_ ? -moved.x : moved.x), kSnapStep),
                snapped(areaAtPress_.size.y + moved.y, kSnapStep)};
            if (mirrored_)
                held->position.x = areaAtPress_.position.x + areaAtPress_.size.x - held->size.x;
        } else {
            held->position = {snapped(areaAtPress_.position.x + moved.x, kSnapStep),
                              snapped(areaAtPress_.position.y + moved.y, kSnapStep)};
        }
    } else if (TouchPlace* place = layout_.find(held_)) {
        if (resizing_) {
            // The rim follows the pointer: the radius is its distance from the centre.
            const float dx = (now.x - place->position.x) * screen_.safeWidth;
            const float dy = (now.y - place->position.y) * screen_.safeHeight;
            const float corner = std::hypot(dx, dy) / std::sqrt(2.0f);
            place->radius = snapped(corner / std::max(screen_.height, 1.0f), kRadiusStep);
        } else {
            place->position = {snapped(placeAtPress_.position.x + moved.x, kSnapStep),
                               snapped(placeAtPress_.position.y + moved.y, kSnapStep)};
        }
    }
    keepInsideSafeArea(layout_, screen_);
    // A step that would push the held control further into another is not taken: the control
    // stays where the last step left it, against its neighbour, and follows the pointer again
    // once the pointer reaches a free place (past the neighbour, or back). A layout that already
    // overlaps (stored by hand) can still be pulled apart.
    const float slack = 0.5f;  // pixels: rounding, not a finger's worth
    if (overlapOf(layout_, held_, screen_) >
        std::max(overlapOf(before, held_, screen_), 0.0f) + slack) {
        layout_ = before;
        return;
    }
    changed_ = true;
}

bool LayoutEditing::release() {
    held_.clear();
    return std::exchange(changed_, false);
}
