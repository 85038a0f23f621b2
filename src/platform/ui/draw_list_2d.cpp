/*
 * Builds the frame's 2D commands over two shared arrays. begin() claims a command slot and notes
 * where its vertices start; the vertex and triangle calls then append to the vertex array and
 * count into the latest command. The whole-shape helpers open commands of their own, so a
 * command's triangles must all be added before the next one begins.
 */
#include "platform/ui/draw_list_2d.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace kestrel {

DrawCommand2D& DrawList2D::begin(DrawCommand2D::Kind kind, const UiRect& rect, const Color& color) {
    // Slots past used_ are left over from earlier frames, so the array grows only when none is
    // free. Growing may move it: a reference from an earlier begin() must not be used after a
    // later one.
    if (used_ == commands_.size()) commands_.emplace_back();
    DrawCommand2D& command = commands_[used_++];
    command.kind = kind;
    // A reused slot still holds its old values, so every field is set again here; a field added to
    // DrawCommand2D needs its reset here too.
    command.texture.clear();
    command.placeholder = false;
    command.text.clear();
    command.fontSize = 0;
    command.alignment = TextAlignment::Left;
    command.source.clear();
    command.vertexCount = 0;
    command.rect = rect;
    command.color = color;
    command.firstVertex = uint32_t(vertices_.size());
    return command;
}

void DrawList2D::vertex(const DrawVertex2D& vertex) {
    assert(used_ > 0 && "DrawList2D: begin() a command before adding vertices");
    vertices_.push_back(vertex);
    ++commands_[used_ - 1].vertexCount;
}

void DrawList2D::triangle(Vector2 a, Vector2 b, Vector2 c, const UiRect& uvSpace,
                          const Color& color) {
    // With uvSpace at x 100 and 200 wide, a point at x 150 gets u 0.25. A side of no length gives
    // 0 instead of dividing by zero.
    auto uvOf = [&](Vector2 p) {
        return Vector2{uvSpace.width > 0 ? (p.x - uvSpace.x) / uvSpace.width : 0,
                       uvSpace.height > 0 ? (p.y - uvSpace.y) / uvSpace.height : 0};
    };
    assert(used_ > 0 && "DrawList2D: begin() a command before adding vertices");
    vertices_.push_back({a, uvOf(a), color});
    vertices_.push_back({b, uvOf(b), color});
    vertices_.push_back({c, uvOf(c), color});
    commands_[used_ - 1].vertexCount += 3;
}

void DrawList2D::quad(const UiRect& rect, const Color& color, const UiRect* uvSpace) {
    const UiRect& space = uvSpace ? *uvSpace : rect;
    const Vector2 topLeft{rect.x, rect.y}, topRight{rect.x + rect.width, rect.y};
    const Vector2 bottomLeft{rect.x, rect.y + rect.height};
    const Vector2 bottomRight{rect.x + rect.width, rect.y + rect.height};
    // Both halves share the diagonal from top left to bottom right and wind the same way.
    triangle(topLeft, topRight, bottomRight, space, color);
    triangle(topLeft, bottomRight, bottomLeft, space, color);
}

void DrawList2D::fill(const UiRect& rect, const Color& color, std::string_view source) {
    begin(DrawCommand2D::Kind::Rectangle, rect, color).source = source;
    quad(rect, color);
}

void DrawList2D::disc(Vector2 centre, float radius, const Color& color, std::string_view source) {
    constexpr int kSegments = 32;
    const UiRect box{centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
    begin(DrawCommand2D::Kind::Rectangle, box, color).source = source;
    // Each slice spans 11.25 degrees, and its end angle is computed just as the next one's start,
    // so neighbours meet without a gap.
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * std::numbers::pi_v<float> * float(i) / kSegments;
        const float a1 = 2 * std::numbers::pi_v<float> * float(i + 1) / kSegments;
        triangle(centre, centre + radius * Vector2(std::cos(a0), std::sin(a0)),
                 centre + radius * Vector2(std::cos(a1), std::sin(a1)), box, color);
    }
}

void DrawList2D::text(const UiRect& rect, std::string_view words, float size, const Color& color,
                      std::string_view source, TextAlignment alignment) {
    DrawCommand2D& command = begin(DrawCommand2D::Kind::Text, rect, color);
    command.text = words;
    command.fontSize = size;
    command.alignment = alignment;
    command.source = source;
}

void DrawList2D::labelledBox(const UiRect& box, const Color& fillColor, std::string_view label,
                             float size, const Color& labelColor, std::string_view source) {
    // The shape goes first, as its own command, so that the label is drawn over it.
    fill(box, fillColor, source);
    text(box, label, size, labelColor, source);
}

void DrawList2D::labelledDisc(const UiRect& box, const Color& fillColor, std::string_view label,
                              float size, const Color& labelColor, std::string_view source) {
    // The radius comes from the width alone, which is why the box should be square.
    disc(box.center(), box.width / 2, fillColor, source);
    text(box, label, size, labelColor, source);
}

float DrawList2D::coveredArea(const DrawCommand2D& command) const {
    float area = 0;
    for (uint32_t i = 0; i + 2 < command.vertexCount; i += 3) {
        const Vector2 a = vertices_[command.firstVertex + i].position;
        const Vector2 b = vertices_[command.firstVertex + i + 1].position;
        const Vector2 c = vertices_[command.firstVertex + i + 2].position;
        // Half the cross product of two sides: (0,0), (4,0), (4,3) gives 12 / 2 = 6. The absolute
        // value makes winding irrelevant; overlapping triangles count twice.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

}  // namespace kestrel
