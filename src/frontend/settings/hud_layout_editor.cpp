#include "frontend/settings/hud_layout_editor.h"

#include <cmath>
#include <numbers>
#include <string>

#include "frontend/settings/settings.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/draw_list_2d.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_system.h"

using namespace kestrel;

namespace {

const Color kStickArea{0.25f, 0.55f, 1, 0.2f};
const Color kLookArea{1, 0.7f, 0.2f, 0.14f};
const Color kAreaEdge{1, 1, 1, 0.5f};
const Color kControl{1, 1, 1, 0.35f};
const Color kHeld{1, 0.85f, 0.3f, 0.8f};
const Color kHandleColour{1, 1, 1, 0.9f};
const Color kWords{1, 1, 1, 1};
const Color kToolbar{0.2f, 0.42f, 0.78f, 1};
constexpr int kSegments = 32;

// The words on a control's preview: what the player knows it by.
std::string caption(const std::string& name) {
    if (name == "Fire1") return "Fire";
    if (name == "ThrowGrenade") return "Grenade";
    if (name == "CycleWeapons") return "Switch";
    return name;
}

void rectangle(DrawList2D& out, const UiRect& box, const Color& colour) {
    out.begin(DrawCommand2D::Kind::Rectangle, box, colour).source = "layout editor";
    out.quad(box, colour);
}

void outline(DrawList2D& out, const UiRect& box, const Color& colour) {
    const float w = 2;
    rectangle(out, {box.x, box.y, box.width, w}, colour);
    rectangle(out, {box.x, box.y + box.height - w, box.width, w}, colour);
    rectangle(out, {box.x, box.y, w, box.height}, colour);
    rectangle(out, {box.x + box.width - w, box.y, w, box.height}, colour);
}

void disc(DrawList2D& out, const UiRect& box, const Color& colour) {
    const Vector2 centre{box.x + box.width / 2, box.y + box.height / 2};
    const float radius = box.width / 2;
    out.begin(DrawCommand2D::Kind::Rectangle, box, colour).source = "layout editor";
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * std::numbers::pi_v<float> * float(i) / kSegments;
        const float a1 = 2 * std::numbers::pi_v<float> * float(i + 1) / kSegments;
        out.triangle(centre, centre + radius * Vector2(std::cos(a0), std::sin(a0)),
                     centre + radius * Vector2(std::cos(a1), std::sin(a1)), box, colour);
    }
}

void words(DrawList2D& out, const UiRect& box, const std::string& said, float size) {
    DrawCommand2D& text = out.begin(DrawCommand2D::Kind::Text, box, kWords);
    text.text = said;
    text.fontSize = size;
    text.alignment = TextAlignment::Center;
    text.source = "layout editor";
}

}  // namespace

void HudLayoutEditor::begin() {
    const Settings& settings = engine().subsystem<Settings>();
    editing_.emplace(settings.layout(), settings.screen(), settings.current().leftHanded);
}

void HudLayoutEditor::onEnable() {
    engine().subsystem<Settings>().setEditingLayout(true);
    begin();
    wasPressed_ = false;
}

void HudLayoutEditor::onDisable() {
    engine().subsystem<Settings>().setEditingLayout(false);
}

void HudLayoutEditor::Reset() {
    engine().subsystem<Settings>().resetLayout();
    begin();
}

void HudLayoutEditor::Done() {
    Settings& settings = engine().subsystem<Settings>();
    if (editing_) settings.changeLayout(editing_->layout());
    settings.flush();
    gameObject().setActive(false);
    if (GameObject* back = returnTo.get()) back->setActive(true);
}

void HudLayoutEditor::onGui() {
    Settings& settings = engine().subsystem<Settings>();
    // A new screen shape has a layout of its own.
    if (!editing_ || hudLayoutKey(editing_->screen()) != hudLayoutKey(settings.screen())) begin();
    ImmediateGui& gui = ImmediateGui::of(*this);
    // The toolbar at the top left, clear of the controls' usual places.
    const float scale = std::max(gui.screenSize().y / 720, 0.5f);
    const UiRect resetBox{16 * scale, 14 * scale, 150 * scale, 50 * scale};
    const UiRect doneBox{182 * scale, 14 * scale, 150 * scale, 50 * scale};

    // The pointer, when not on the toolbar's buttons (which the GUI answers itself).
    const Vector2 at = engine().subsystem<UiSystem>().pointerPosition();
    const bool pressed = engine().input().pointer().pressed;
    if (pressed && !wasPressed_ && !gui.hasControlAt(at)) editing_->press(at);
    if (pressed && wasPressed_) editing_->drag(at);
    if (!pressed && wasPressed_ && editing_->release()) settings.changeLayout(editing_->layout());
    wasPressed_ = pressed;

    draw();
    // Solid under the GUI's buttons, which tint its own dark style.
    DrawList2D& out = engine().subsystem<UiSystem>().drawList();
    rectangle(out, resetBox, kToolbar);
    rectangle(out, doneBox, kToolbar);
    gui.backgroundColor = kToolbar;
    if (gui.button(resetBox, "Reset")) Reset();
    if (gui.button(doneBox, "Done")) Done();
}

void HudLayoutEditor::draw() {
    DrawList2D& out = engine().subsystem<UiSystem>().drawList();
    const HudLayout& layout = editing_->layout();
    const float fontScale = editing_->screen().height / 720;
    for (const char* name : {"look", "stick"}) {
        const bool stick = name[0] == 's';
        const UiRect box = editing_->areaBox(stick ? layout.stickArea : layout.lookArea);
        rectangle(out, box, editing_->held() == name ? kHeld : stick ? kStickArea : kLookArea);
        outline(out, box, kAreaEdge);
        words(out, {box.x, box.y + box.height - 60 * fontScale, box.width, 40 * fontScale},
              stick ? "Move area" : "Look area", 22 * fontScale);
        rectangle(out, LayoutEditing::handleOf(box), kHandleColour);
    }
    for (const TouchPlace& place : layout.places) {
        const UiRect box = editing_->placeBox(place);
        disc(out, box, editing_->held() == place.name ? kHeld : kControl);
        words(out, box, caption(place.name), std::max(12.0f, box.height * 0.22f));
        rectangle(out, LayoutEditing::handleOf(box), kHandleColour);
    }
}
