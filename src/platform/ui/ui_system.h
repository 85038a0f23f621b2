#pragma once
// The retained UI: each frame, in the GUI phase before any GUI hook, it lays out every shown
// canvas's widgets, answers the pointer (the topmost widget under it takes a press: a button
// clicks when the press is released on it, a slider follows the drag) and builds the frame's 2D
// draw list. Canvases join it when shown and leave when hidden; it walks only their trees.
//
// It also knows the screen the 2D layer draws on (its size in pixels and the safe area), which
// follow the application's screen (the window, or --size headless) whenever that changes, and
// which tests may also set by hand; with no application, the screen is 1280 x 720.
//
// Bad numbers in a widget (NaN sizes, fills or values) are clamped, with one log line per widget
// naming it.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math_types.h"
#include "platform/core/subsystem.h"
#include "platform/core/subsystem_table.h"
#include "platform/ui/draw_list_2d.h"
#include "platform/ui/ui_rect.h"

namespace kestrel {

class Button;
class Engine;
class Canvas;
class Component;
class GameObject;
class Transform;
class RectTransform;

// A sprite's size in pixels, read from its PNG; `found` false for a name with no file or a bad
// one (the placeholder then stands in, kPlaceholderSize pixels square).
struct SpriteInfo {
    static constexpr int kPlaceholderSize = 32;
    bool found = false;
    int width = kPlaceholderSize, height = kPlaceholderSize;
};

class UiSystem final : public Subsystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    static std::unique_ptr<UiSystem> create(Engine& engine);

    std::string_view name() const override { return "ui"; }
    int order() const override { return subsystem_order::kUi; }
    void beginGui() override;
    void describeState(StateWriter& out) const override;

    // ---- the screen -------------------------------------------------------------------------
    Vector2 screenSize() const { return screen_; }
    // Sets the screen size; the safe area becomes the whole screen.
    void setScreenSize(Vector2 pixels);
    // The part of the screen clear of notches, in pixels (y down); clipped to the screen.
    void setSafeArea(const UiRect& pixels);
    const UiRect& safeArea() const { return safeArea_; }
    // The pointer in GUI pixels (y down), and whether it is held; from the Input layer.
    Vector2 pointerPosition() const;

    // ---- the frame ----------------------------------------------------------------------------
    // Lays out, answers the pointer and rebuilds the draw list now (beginGui does this).
    void update();
    // The frame's 2D list: the retained widgets, then what the immediate GUI drew.
    const DrawList2D& drawList() const { return drawList_; }
    DrawList2D& drawList() { return drawList_; }
    // The widget (Button, Slider or touch-taking Image) that a press at this point would reach,
    // by the last layout; null over nothing, and over an area something above the 2D layer
    // covers (an ad on the screen), which also keeps the immediate GUI's controls from answering.
    Component* topmostAt(Vector2 guiPoint) const;
    // Whether a key may stand in for a tap on the middle of this button: false when, by the last
    // layout, another widget lay over its middle. One not laid out yet is not covered.
    bool keyReaches(const Button& button) const;
    void setCoveredAreas(std::vector<UiRect> areas) { covered_ = std::move(areas); }
    bool covered(Vector2 guiPoint) const;
    // Something covers the whole screen (a full-screen ad): the keys that click buttons reach
    // it, not the game's widgets.
    bool screenCovered() const;

    // ---- sprites and warnings -------------------------------------------------------------
    // content/sprites/NAME.png, read once; a missing one is logged once by name.
    const SpriteInfo& sprite(const std::string& name);
    // One warning per widget and problem, naming the object.
    void warnOnce(const Component& widget, std::string_view problem);

    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    size_t canvasCount() const { return canvases_.size(); }

private:
    struct Placed;
    void layoutCanvas(Canvas& canvas);
    void layoutChildren(Transform& parent, const UiRect& parentRect, float scale,
                        const UiRect& safeInCanvas);
    // Fills in the widget parts of an object and returns its RectTransform, if any.
    static RectTransform* findParts(GameObject& object, Placed& placed);
    void answerPointer();
    void followApplicationScreen();
    void emit(const Placed& placed);
    void emitImage(const Placed& placed);
    void emitSlider(const Placed& placed);
    void emitText(const Placed& placed);
    UiRect cleanRect(const Component& widget, UiRect rect);
    float cleanNumber(const Component& widget, float value, float fallback, std::string_view what);

    Engine& engine_;
    Vector2 screen_{1280, 720};
    UiRect safeArea_{0, 0, 1280, 720};
    int applicationScreen_[6] = {};  // the application's size and safe area last taken up
    std::vector<Canvas*> canvases_;
    std::vector<Placed> placed_;  // this frame's shown widgets, in draw order
    std::vector<UiRect> covered_;
    DrawList2D drawList_;
    Ref<Component> pressed_;  // the widget a press went to, while it is held
    std::unordered_map<std::string, SpriteInfo> sprites_;
    std::vector<std::pair<const Component*, std::string>> warned_;
};

}  // namespace kestrel
