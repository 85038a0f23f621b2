#pragma once
// The frame's 2D layer as one list the 2D renderer draws in order: the retained widgets first,
// then the immediate-mode GUI over them. Every command is a run of triangles (positions in screen
// pixels, y down) with one texture; a retained text has no triangles of its own but its words,
// size and alignment in its rectangle, which the renderer lays out in the GUI's font
// (ImmediateGui::layoutText), so all 2D text shares one atlas.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/ui/ui_rect.h"

namespace kestrel {

enum class TextAlignment { Left, Center, Right };

struct DrawVertex2D {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct DrawCommand2D {
    enum class Kind {
        Rectangle,  // a plain colour
        Image,      // `texture` names a sprite
        Text,       // `text` in `rect`; no triangles
        GuiMesh     // the immediate GUI's triangles; `texture` is kGuiFont or a sprite
    };
    Kind kind = Kind::Rectangle;
    std::string texture;
    bool placeholder = false;  // a sprite that could not be found: drawn as a flat colour
    std::string text;
    float fontSize = 0;
    TextAlignment alignment = TextAlignment::Left;
    UiRect rect;         // where the widget sits (before any fill or GUI matrix)
    Color color;         // the widget's colour (also in each vertex)
    std::string source;  // the object that drew it, for tests and the dump
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;  // a triangle list: three vertices a triangle
};

class DrawList2D {
public:
    static constexpr const char* kGuiFont = "(gui font)";

    // Empties the list; the commands' storage (and their strings' buffers) is kept for the next
    // frame, which then builds without allocating.
    void clear() {
        vertices_.clear();
        used_ = 0;
    }
    // Starts a command; the vertices added next belong to it.
    DrawCommand2D& begin(DrawCommand2D::Kind kind, const UiRect& rect, const Color& color);
    void triangle(Vector2 a, Vector2 b, Vector2 c, const UiRect& uvSpace, const Color& color);
    // Two triangles; uv run 0..1 over `uvSpace` (the rectangle itself when null).
    void quad(const UiRect& rect, const Color& color, const UiRect* uvSpace = nullptr);
    void vertex(const DrawVertex2D& vertex);

    // ---- whole commands, for the shapes the game's 2D layers draw --------------------------
    // `source` names what drew each command (the tests and the dump read it).
    // A flat rectangle.
    void fill(const UiRect& rect, const Color& color, std::string_view source);
    // A flat circle of 32 segments; its command's rectangle is the square around it.
    void disc(Vector2 centre, float radius, const Color& color, std::string_view source);
    // Words the renderer lays out in `rect` in the GUI's font, `size` pixels high.
    void text(const UiRect& rect, std::string_view words, float size, const Color& color,
              std::string_view source, TextAlignment alignment = TextAlignment::Center);
    // A filled box, or the disc inside the square `box`, with its label centred on it: a button,
    // a badge, a close control, a touch control.
    void labelledBox(const UiRect& box, const Color& fillColor, std::string_view label, float size,
                     const Color& labelColor, std::string_view source);
    void labelledDisc(const UiRect& box, const Color& fillColor, std::string_view label, float size,
                      const Color& labelColor, std::string_view source);

    std::span<const DrawCommand2D> commands() const { return {commands_.data(), used_}; }
    const std::vector<DrawVertex2D>& vertices() const { return vertices_; }
    // The area the triangles of one command cover, in square pixels.
    float coveredArea(const DrawCommand2D& command) const;

private:
    std::vector<DrawVertex2D> vertices_;
    std::vector<DrawCommand2D> commands_;  // the first used_ are this frame's
    size_t used_ = 0;
};

}  // namespace kestrel
