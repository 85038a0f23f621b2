/*
 * Rebuilds the retained widget layer each frame: beginGui takes up a changed window size, then
 * update flattens the canvases' object trees into a list of placed widgets, lets the pointer act
 * on it and turns it into draw commands. The list is in painting order, so hit tests walk it
 * backwards. The pointer is answered between layout and drawing, so a dragged slider is drawn at
 * its new value in the same frame. Layout runs in canvas units; rectangles are scaled to screen
 * pixels before they are stored.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/escape.h"
#include "platform/core/game_object.h"
#include "platform/core/png_file.h"
#include "platform/core/state_writer.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/image_fill.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/window/application.h"

namespace kestrel {

// One shown widget object of this frame, with its parts.
struct UiSystem::Placed {
    GameObject* object = nullptr;
    UiRect screen;
    // Screen pixels per canvas unit; emitText needs it for the font size, which the rectangle does
    // not carry.
    float scale = 1;
    Image* image = nullptr;
    Slider* slider = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    // What a press here reaches; null: presses pass through. Held by reference, since the hit
    // test is asked between two layouts, when a scene load may have taken the widget away.
    Ref<Component> target;
};

namespace {

// White leaves the other colour as it is; a tint of 0.5 halves each channel, alpha included.
Color times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// The widget classes are final, so a class match is exact: one pass over an object's components
// comparing class descriptions, where getComponent<T>() would try a dynamic_cast per class asked.
RectTransform* UiSystem::findParts(GameObject& object, Placed& placed) {
    static const ClassInfo* const layout = &classInfoOf<RectTransform>();
    static const ClassInfo* const image = &classInfoOf<Image>();
    static const ClassInfo* const slider = &classInfoOf<Slider>();
    static const ClassInfo* const text = &classInfoOf<Text>();
    static const ClassInfo* const button = &classInfoOf<Button>();
    RectTransform* found = nullptr;
    // The first component of each kind wins; later duplicates on the same object are ignored.
    for (const auto& component : detail::componentsOf(object)) {
        const ClassInfo* kind = &component->classInfo();
        Component* part = component.get();
        if (kind == layout && !found) found = static_cast<RectTransform*>(part);
        if (kind == image && !placed.image) placed.image = static_cast<Image*>(part);
        if (kind == slider && !placed.slider) placed.slider = static_cast<Slider*>(part);
        if (kind == text && !placed.text) placed.text = static_cast<Text*>(part);
        if (kind == button && !placed.button) placed.button = static_cast<Button*>(part);
    }
    return found;
}

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
UiSystem::~UiSystem() = default;

std::unique_ptr<UiSystem> UiSystem::create(Engine& engine) {
    // Headless and device backends share the layout; the device sets the real screen size.
    return std::make_unique<UiSystem>(engine);
}

// Resets the safe area to the whole screen, so a narrower one must be set after this call.
void UiSystem::setScreenSize(Vector2 pixels) {
    screen_ = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
    safeArea_ = {0, 0, screen_.x, screen_.y};
}

void UiSystem::setSafeArea(const UiRect& pixels) {
    // Edges are clamped rather than sizes, and right and bottom never fall below left and top, so
    // the size cannot go negative. On a screen 100 wide, x 90 with width 30 gives left 90, right
    // 100 and width 10.
    const float left = std::clamp(pixels.x, 0.0f, screen_.x);
    const float top = std::clamp(pixels.y, 0.0f, screen_.y);
    const float right = std::clamp(pixels.x + pixels.width, left, screen_.x);
    const float bottom = std::clamp(pixels.y + pixels.height, top, screen_.y);
    safeArea_ = {left, top, right - left, bottom - top};
}

Vector2 UiSystem::pointerPosition() const {
    const PointerState& pointer = engine_.input().pointer();
    // The input layer measures y from the bottom edge, the GUI from the top: on a screen 600 high,
    // 50 becomes 550.
    return {pointer.x, screen_.y - pointer.y};
}

void UiSystem::add(Canvas& canvas) {
    // Kept as a bare pointer, so a canvas has to be removed before it is destroyed.
    canvases_.push_back(&canvas);
}

void UiSystem::remove(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void UiSystem::beginGui() {
    followApplicationScreen();
    update();
}

// Taken up only when it changes, so a size a test set by hand stays until the window resizes.
void UiSystem::followApplicationScreen() {
    const Application* application = engine_.findSubsystem<Application>();
    if (!application) return;
    const SafeArea safe = application->safeArea();
    // Screen and safe area are compared together, so a change of the safe area alone is taken up
    // too.
    const int now[6] = {application->screenWidth(),
                        application->screenHeight(),
                        safe.x,
                        safe.y,
                        safe.width,
                        safe.height};
    if (std::equal(now, now + 6, applicationScreen_)) return;
    std::copy(now, now + 6, applicationScreen_);
    // The screen goes first: it resets the safe area and sets the limits setSafeArea clamps to.
    setScreenSize({float(now[0]), float(now[1])});
    setSafeArea({float(safe.x), float(safe.y), float(safe.width), float(safe.height)});
}

void UiSystem::update() {
    placed_.clear();
    drawList_.clear();
    // Sorted each frame, since a sort order may change while shown; stable, so equal orders
    // keep the order they were shown in.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : canvases_)
        layoutCanvas(*canvas);
    // Needs all canvases placed, since a widget of a later canvas may lie over one of an earlier
    // canvas.
    answerPointer();
    for (const Placed& placed : placed_)
        emit(placed);
}

void UiSystem::layoutCanvas(Canvas& canvas) {
    // At scale 2, a screen 1920 pixels wide is a canvas 960 units wide. The safe area is divided
    // the same way, so both can serve as parent rectangles.
    const float scale = cleanNumber(canvas, canvas.scaleFor(screen_), 1, "scale");
    const UiRect whole{0, 0, screen_.x / scale, screen_.y / scale};
    const UiRect safe{safeArea_.x / scale, safeArea_.y / scale, safeArea_.width / scale,
                      safeArea_.height / scale};
    layoutChildren(canvas.transform(), whole, scale, safe);
}

// Walks depth first and lists an object before its children, so children paint over their parent
// and later siblings over earlier ones. The rectangle handed down stays in canvas units; only the
// stored copy is in pixels.
void UiSystem::layoutChildren(Transform& parent, const UiRect& parentRect, float scale,
                              const UiRect& safeInCanvas) {
    for (Transform* child : parent.children()) {
        GameObject& object = child->gameObject();
        // Leaves out the whole subtree, as nothing below an inactive object is active in the
        // hierarchy.
        if (!object.activeInHierarchy()) continue;
        Placed placed;
        placed.object = &object;
        placed.scale = scale;
        RectTransform* layout = findParts(object, placed);
        UiRect rect = parentRect;
        if (layout)
            rect =
                cleanRect(*layout, layout->layout(layout->fitSafeArea ? safeInCanvas : parentRect));
        placed.screen = {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
        // Hidden objects do not get here, so their screenRect() keeps its last value.
        if (layout) layout->screenRect_ = placed.screen;
        // The button comes before the image, so a press on a button's picture reaches the button.
        // With the button disabled, the picture itself becomes the target if it is a
        // raycastTarget, and still stops the press from reaching widgets below.
        if (placed.button && placed.button->enabled())
            placed.target = placed.button;
        else if (placed.slider && placed.slider->enabled())
            placed.target = placed.slider;
        else if (placed.image && placed.image->raycastTarget)
            placed.target = placed.image;
        // An object with nothing to draw or press is not listed, but its children are still laid
        // out.
        if (placed.image || placed.slider || placed.text || placed.target)
            placed_.push_back(placed);
        layoutChildren(*child, rect, scale, safeInCanvas);
    }
}

bool UiSystem::covered(Vector2 guiPoint) const {
    for (const UiRect& area : covered_)
        if (area.contains(guiPoint)) return true;
    return false;
}

// A single rectangle has to span the screen; two halves side by side do not count.
bool UiSystem::screenCovered() const {
    for (const UiRect& area : covered_)
        if (area.x <= 0 && area.y <= 0 && area.x + area.width >= screen_.x &&
            area.y + area.height >= screen_.y)
            return true;
    return false;
}

// Null when the point is covered or no target lies there. Widgets without a live target are passed
// over, so a plain text lets the press through to what is beneath it.
Component* UiSystem::topmostAt(Vector2 guiPoint) const {
    if (covered(guiPoint)) return nullptr;
    // Later widgets draw over earlier ones, so the last one under the point is on top.
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it)
        if (Component* target = it->target.get(); target && it->screen.contains(guiPoint))
            return target;
    return nullptr;
}

// A key has no position, so the button's centre stands in for one: x 100 and width 40 are tested
// at 120. Another widget on top there makes the answer false; no hit at all leaves it true.
bool UiSystem::keyReaches(const Button& button) const {
    for (const Placed& placed : placed_)
        if (placed.button == &button) {
            const UiRect& r = placed.screen;
            const Component* top = topmostAt({r.x + r.width / 2, r.y + r.height / 2});
            return !top || top == &button;
        }
    return true;
}

void UiSystem::answerPointer() {
    Input& input = engine_.input();
    const Vector2 at = pointerPosition();
    // The target is chosen when the press begins and kept until release, so a drag that leaves a
    // slider's rectangle still moves the slider.
    if (input.pointerDown()) {
        // The immediate GUI draws over the widgets, so its controls take a press first.
        const ImmediateGui* gui = engine_.findSubsystem<ImmediateGui>();
        pressed_ = gui && gui->hasControlAt(at) ? nullptr : topmostAt(at);
    }
    // Null when nothing is held or the widget has gone since the press; both casts then give null
    // and the steps below are skipped.
    Component* held = pressed_.get();
    auto* button = dynamic_cast<Button*>(held);
    // Follows the pointer's state, not its place: sliding off the button leaves this set, and only
    // the click test below looks at where the release happens.
    if (button) button->pressed_ = input.pointer().pressed;
    if (auto* slider = dynamic_cast<Slider*>(held); slider && slider->interactable) {
        // Takes the rectangle from this frame's layout. A slider hidden during the drag is not
        // found and keeps its value, and the width test avoids dividing by zero.
        for (const Placed& placed : placed_)
            if (placed.slider == slider && placed.screen.width > 0) {
                // With a track at x 100, 200 wide, a pointer at 150 gives 0.25, which on a range
                // from 0 to 10 sets 2.5.
                const float along =
                    std::clamp((at.x - placed.screen.x) / placed.screen.width, 0.0f, 1.0f);
                slider->setValue(slider->minValue + along * (slider->maxValue - slider->minValue));
            }
    }
    if (!input.pointer().pressed) {
        // The local `button` was taken before this, so clearing the held widget does not lose the
        // click.
        pressed_ = nullptr;
        // A click: released on the same button the press went to, with nothing over it.
        if (button && input.pointerUp() && topmostAt(at) == button) button->click();
    }
}

// Text comes last, so a caption paints over the image or slider on the same object.
void UiSystem::emit(const Placed& placed) {
    if (placed.image) emitImage(placed);
    if (placed.slider) emitSlider(placed);
    if (placed.text) emitText(placed);
}

void UiSystem::emitImage(const Placed& placed) {
    Image& image = *placed.image;
    Color color = image.color;
    if (placed.button) color = times(color, placed.button->tint());
    // cleanNumber runs before the clamp because std::clamp would let a NaN through.
    const float amount =
        std::clamp(cleanNumber(image, image.fillAmount, 0, "fillAmount"), 0.0f, 1.0f);
    // An empty name is not looked up: it means a plain rectangle in the image's colour, not a
    // missing sprite, and is not marked as a placeholder.
    bool missing = false;
    if (!image.sprite.empty()) missing = !sprite(image.sprite).found;
    DrawCommand2D& command =
        drawList_.begin(image.sprite.empty() || missing ? DrawCommand2D::Kind::Rectangle
                                                        : DrawCommand2D::Kind::Image,
                        placed.screen, color);
    command.texture = image.sprite;
    command.placeholder = missing;
    command.source = placed.object->name();
    appendFilled(drawList_, placed.screen, image.fillMethod(), amount, color);
}

void UiSystem::emitSlider(const Placed& placed) {
    Slider& slider = *placed.slider;
    slider.clampValue();
    const UiRect& track = placed.screen;
    auto part = [&](const UiRect& rect, const Color& color) {
        drawList_.begin(DrawCommand2D::Kind::Rectangle, rect, color).source = placed.object->name();
        drawList_.quad(rect, color);
    };
    // On a track 200 wide at x 100, a value a quarter of the way along fills 50 pixels and centres
    // the handle on 150.
    const float along = track.width * slider.normalized();
    part(track, slider.trackColor);
    part({track.x, track.y, along, track.height}, slider.fillColor);
    // The handle is as wide as the track is high. Being centred on the value, it juts out by half
    // its width at either end, while presses are tested against the track's rectangle alone.
    const float handle = track.height;
    part({track.x + along - handle / 2, track.y, handle, track.height}, slider.handleColor);
}

void UiSystem::emitText(const Placed& placed) {
    Text& text = *placed.text;
    if (text.text.empty()) return;
    // A font size of 14 at canvas scale 2 is drawn at 28 pixels. Reading the field instead of
    // shown() is enough, because layoutChildren has already left out hidden objects.
    drawList_.text(placed.screen, text.text, float(text.fontSize) * placed.scale, text.color,
                   placed.object->name(), text.alignment());
}

// The entry is made at the first request and kept even on failure, so a missing file is looked for
// and logged once, not on each frame.
const SpriteInfo& UiSystem::sprite(const std::string& name) {
    auto [it, added] = sprites_.try_emplace(name);
    if (added) {
        // Decoded whole here, once: a sprite bad anywhere in its file is the placeholder from the
        // first frame, never a picture drawn at whatever size its header claims.
        const std::string path = engine_.contentPath("sprites/" + name + ".png");
        PngImage image;
        // Remains the result only when contentPath gives back an empty path; otherwise a branch
        // below replaces it.
        Status status = Status::failure(printable("bad sprite name \"" + name + "\""));
        if (!path.empty() && !std::filesystem::exists(path))
            status = Status::failure(printable("no PNG at " + path));
        else if (!path.empty())
            status = readPngFile(path, PngLimits{}, image);
        it->second.found = status.ok();
        it->second.width = status ? image.width : SpriteInfo::kPlaceholderSize;
        it->second.height = status ? image.height : SpriteInfo::kPlaceholderSize;
        if (!status)
            engine_.log().warning(printable("sprite \"" + name + "\" drawn as a placeholder: ") +
                                  status.message());
    }
    return it->second;
}

// Layout repeats each frame, so a lasting problem would otherwise fill the log. The key is widget
// plus wording, so one widget can still report a second, different problem.
void UiSystem::warnOnce(const Component& widget, std::string_view problem) {
    for (const auto& [who, what] : warned_)
        if (who == &widget && what == problem) return;
    warned_.emplace_back(&widget, std::string(problem));
    engine_.log().warning("widget \"" + widget.gameObject().name() + "\": " + std::string(problem));
}

float UiSystem::cleanNumber(const Component& widget, float value, float fallback,
                            std::string_view what) {
    if (std::isfinite(value)) return value;
    // The fallback is logged as a whole number, which fits the 0 and 1 the callers here pass.
    warnOnce(widget,
             std::string(what) + " is not a finite number; using " + std::to_string(int(fallback)));
    return fallback;
}

UiRect UiSystem::cleanRect(const Component& widget, UiRect rect) {
    // One test covers four numbers, since a NaN or infinity in any of them makes the sum
    // non-finite.
    if (std::isfinite(rect.x + rect.y + rect.width + rect.height) && rect.width >= 0 &&
        rect.height >= 0)
        return rect;
    rect.x = cleanNumber(widget, rect.x, 0, "layout");
    rect.y = cleanNumber(widget, rect.y, 0, "layout");
    // A negative size becomes 0 without a log line, as cleanNumber reports only non-finite values:
    // a span of 100 with a sizeDelta of -150 gives -50, then 0.
    rect.width = std::max(0.0f, cleanNumber(widget, rect.width, 0, "layout"));
    rect.height = std::max(0.0f, cleanNumber(widget, rect.height, 0, "layout"));
    return rect;
}

void UiSystem::describeState(StateWriter& out) const {
    out.numbers("screen", {screen_.x, screen_.y});
    out.numbers("safeArea", {safeArea_.x, safeArea_.y, safeArea_.width, safeArea_.height});
    // Counts commands, not widgets: a slider opens three, for track, fill and handle.
    out.number("drawCommands", double(drawList_.commands().size()));
}

}  // namespace kestrel
