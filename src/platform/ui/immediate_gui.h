#pragma once
// The immediate-mode GUI of behaviours' onGui hooks, on Dear ImGui: boxes, labels, buttons,
// horizontal sliders and images in rectangles of screen pixels (origin top-left, y down), with
// tint colours, a depth per behaviour and a GUI matrix. A behaviour reaches it with
//
//     void onGui() override {
//         ImmediateGui& gui = ImmediateGui::of(*this);
//         if (gui.button({10, 10, 120, 40}, "Start")) start();
//     }
//
// Rules a hook can rely on:
// - Tint (`color` for everything, `backgroundColor` for backgrounds, `contentColor` for text),
//   the matrix and the depth start at white, identity and 0 for each behaviour's hook.
// - `button` is true once a click, in the frame the pointer is released inside it after the press
//   began there; a release outside gives nothing.
// - `horizontalSlider` returns the value under the pointer while being dragged (clicking on the
//   track jumps there), and otherwise the value passed in, unchanged; the thumb is drawn clamped.
// - Depth orders whole behaviours: a lower depth draws over a higher one and takes the pointer
//   first, so a control under another behaviour's control of lower depth does not answer.
// - `rotateAroundPivot` turns later calls (drawing and pointer hits) by degrees about a pixel
//   point; positive turns clockwise on screen, y being down.
// The pointer comes from the Input layer, so scripted input drives it in tests. What the GUI
// draws goes into the frame's 2D draw list (UiSystem::drawList), after the retained widgets.

#include <glm/mat3x3.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/core/subsystem.h"
#include "platform/core/subsystem_table.h"
#include "platform/ui/draw_list_2d.h"
#include "platform/ui/ui_rect.h"

namespace kestrel {

class Engine;
class Behaviour;
class UiSystem;

class ImmediateGui final : public Subsystem {
public:
    explicit ImmediateGui(Engine& engine);
    ~ImmediateGui() override;
    static std::unique_ptr<ImmediateGui> create(Engine& engine);
    // The GUI for `caller`'s hook: tint, matrix and depth are reset when the caller changes.
    static ImmediateGui& of(Behaviour& caller);

    std::string_view name() const override { return "gui"; }
    int order() const override { return subsystem_order::kImmediateGui; }
    void beginGui() override;
    void endGui() override;

    // ---- drawing and controls -------------------------------------------------------------
    void box(const UiRect& rect, std::string_view text = {});
    void label(const UiRect& rect, std::string_view text);
    bool button(const UiRect& rect, std::string_view text);
    float horizontalSlider(const UiRect& rect, float value, float left, float right);
    // Draws content/sprites/NAME.png stretched over the rectangle, tinted by `color`.
    void drawTexture(const UiRect& rect, std::string_view image);

    // ---- state ------------------------------------------------------------------------------
    Color color{1, 1, 1, 1};
    Color backgroundColor{1, 1, 1, 1};
    Color contentColor{1, 1, 1, 1};
    void setDepth(int depth);
    int depth() const;
    // matrix <- T(pivot) * Rz(degrees) * T(-pivot) * matrix
    void rotateAroundPivot(float degrees, Vector2 pivot);
    const glm::mat3& matrix() const { return matrix_; }
    void setMatrix(const glm::mat3& matrix) { matrix_ = matrix; }
    Vector2 screenSize() const;
    // True when a button or slider drawn last frame lies under this GUI point: the GUI draws over
    // the retained widgets, so there it takes the pointer first.
    bool hasControlAt(Vector2 guiPoint) const;
    void describeState(StateWriter& out) const override;

    // The GUI font's texture (RGBA, 8 bits a channel), which kGuiFont commands of the draw list
    // sample; for the renderer to upload once.
    struct FontAtlas {
        const unsigned char* rgba = nullptr;
        int width = 0, height = 0;
    };
    FontAtlas fontAtlas() const;
    // A retained text command (its words, size and alignment in its rectangle; lines split at
    // '\n', the block centred vertically) as glyph triangles in the GUI font, sampling
    // fontAtlas(), appended to `out`: retained text and the GUI's own share one font.
    void layoutText(const DrawCommand2D& text, std::vector<DrawVertex2D>& out) const;

private:
    struct Impl;
    void enter(Behaviour& caller);
    void resetState();  // white tints, identity matrix
    void startFrame();
    unsigned nextId();
    bool hovers(unsigned id, const UiRect& rect);

    Engine& engine_;
    UiSystem& ui_;
    std::unique_ptr<Impl> impl_;
    glm::mat3 matrix_{1};
};

}  // namespace kestrel
