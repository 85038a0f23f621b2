/*
 * Turns a world target into a diamond, a distance line and, at the screen's edge, an arrow. In
 * each GUI pass onGui picks the camera, has placeMarker work out the position, then adds shapes to
 * the UI's draw list from back to front: shadow, diamond, arrow, text. drawn_ is cleared first and
 * set once a placement has been computed, so describeState can tell a fresh placement_ from one
 * left over from an earlier pass.
 */
#include "kits/markers/objective_marker.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/state_writer.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace kestrel {

namespace {

// Sizes are given for a screen of this height.
constexpr float kReferenceHeight = 720;
// Under the diamond and the distance, so that both read on a pale sky or snow as on dark ground.
const Color kShadow{0, 0, 0, 0.65f};

// Screen y runs down, so a positive angle turns clockwise to the eye: (1, 0) turned by 90 becomes
// (0, 1), straight down, which matches arrowDegrees.
Vector2 turned(Vector2 v, float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Built from two triangles that share the upright diagonal. A centre of (100, 100) with half 13
// has its corners at (100, 87), (113, 100), (100, 113) and (87, 100).
void diamond(DrawList2D& list, Vector2 centre, float half, const Color& color,
             const std::string& source) {
    const UiRect box{centre.x - half, centre.y - half, 2 * half, 2 * half};
    list.begin(DrawCommand2D::Kind::Rectangle, box, color).source = source;
    const Vector2 top{centre.x, centre.y - half}, right{centre.x + half, centre.y};
    const Vector2 bottom{centre.x, centre.y + half}, left{centre.x - half, centre.y};
    list.triangle(top, right, bottom, box, color);
    list.triangle(top, bottom, left, box, color);
}

// A triangle beyond the diamond, its tip toward the target.
void arrow(DrawList2D& list, Vector2 centre, float half, float degrees, const Color& color,
           const std::string& source) {
    // The base lies 1.3 halves out and the tip 2.1, which leaves a gap beyond the diamond's
    // corners. With half 13 the tip is 27.3 pixels from the centre, inside the default margin of
    // 48.
    const Vector2 tip = centre + turned({half * 2.1f, 0}, degrees);
    const Vector2 a = centre + turned({half * 1.3f, -half * 0.7f}, degrees);
    const Vector2 b = centre + turned({half * 1.3f, half * 0.7f}, degrees);
    const UiRect box{std::min({tip.x, a.x, b.x}), std::min({tip.y, a.y, b.y}),
                     std::max({tip.x, a.x, b.x}) - std::min({tip.x, a.x, b.x}),
                     std::max({tip.y, a.y, b.y}) - std::min({tip.y, a.y, b.y})};
    list.begin(DrawCommand2D::Kind::Rectangle, box, color).source = source;
    list.triangle(tip, a, b, box, color);
}

}  // namespace

void ObjectiveMarker::describe(Describe<ObjectiveMarker>& d) {
    d.field("target", &ObjectiveMarker::target)
        .field("offset", &ObjectiveMarker::offset)
        .field("camera", &ObjectiveMarker::camera)
        .field("color", &ObjectiveMarker::color)
        .field("size", &ObjectiveMarker::size)
        .field("edgeMargin", &ObjectiveMarker::edgeMargin)
        .field("shown", &ObjectiveMarker::shown)
        .op("Hide", &ObjectiveMarker::Hide)
        .op("Show", &ObjectiveMarker::Show);
}

std::string ObjectiveMarker::distanceText(float metres) {
    // Rounds to the nearest metre, halves upward: 34.5 gives "35 m" and 0.4 gives "0 m".
    return std::to_string(std::lround(std::max(0.0f, metres))) + " m";
}

void ObjectiveMarker::onGui() {
    drawn_ = false;
    const Transform* point = target.get();
    const Camera* view = camera.get();
    // Asked for in each pass, so a marker without its own camera follows a change of main camera.
    if (!view) view = engine().subsystem<Renderer>().mainCamera();
    // An objective not in play (its object hidden, as a mission's group is before the mission
    // starts) shows no marker.
    if (!shown || !point || !view || !point->gameObject().activeInHierarchy()) return;

    UiSystem& ui = engine().subsystem<UiSystem>();
    const Vector2 screen = ui.screenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    // A screen 1080 high gives 1.5, so the default margin becomes 72 pixels and the diamond's half
    // width 19.5.
    const float scale = screen.y / kReferenceHeight;
    placement_ = placeMarker(*view, point->position() + offset, screen, edgeMargin * scale);
    drawn_ = true;

    DrawList2D& list = ui.drawList();
    const std::string& source = gameObject().name();
    const float half = size * scale / 2;
    // The shadow is larger by two reference pixels and goes in first, so it shows as a rim around
    // the coloured diamond.
    diamond(list, placement_.position, half + 2 * scale, kShadow, source);
    diamond(list, placement_.position, half, color, source);
    if (!placement_.onScreen)
        arrow(list, placement_.position, half, placement_.arrowDegrees, color, source);
    // The distance sits under the diamond; on the bottom edge, over it, so it stays on screen.
    const float fontSize = 18 * scale;
    // A sine beyond 0.5 in the lower half means an arrow between 30 and 150 degrees, pointing
    // mostly down. Text under the diamond would then run into the arrow, while a marker on the
    // left or right edge with a flat arrow keeps its text below.
    const bool above = !placement_.onScreen && placement_.position.y > screen.y / 2 &&
                       std::abs(std::sin(glm::radians(placement_.arrowDegrees))) > 0.5f;
    const float lineY = above ? placement_.position.y - half - fontSize * 1.4f
                              : placement_.position.y + half + fontSize * 0.2f;
    const UiRect line{placement_.position.x - 60 * scale, lineY, 120 * scale, fontSize * 1.2f};
    const UiRect shadowLine{line.x + 1.5f * scale, line.y + 1.5f * scale, line.width, line.height};
    const std::string distance = distanceText(placement_.distance);
    for (const auto& [rect, tint] : {std::pair{shadowLine, kShadow}, std::pair{line, color}})
        list.text(rect, distance, fontSize, tint, source);
}

void ObjectiveMarker::describeState(StateWriter& out) const {
    out.flag("shown", shown);
    out.flag("drawn", drawn_);
    if (!drawn_) return;
    out.numbers("position", {placement_.position.x, placement_.position.y});
    out.flag("onScreen", placement_.onScreen);
    out.number("arrowDegrees", placement_.arrowDegrees);
    out.text("distance", distanceText(placement_.distance));
}

}  // namespace kestrel
