/*
 * Turns the pointer's state on each GUI pass into press, drag and release calls on a LayoutEditing
 * working copy, then draws that copy with the toolbar over it. begin() takes the copy from
 * Settings, and it goes back through changeLayout() when a drag ends or Done() runs. The pointer
 * calls and draw() dereference editing_, so begin() must have run before them.
 */
#include "frontend/settings/hud_layout_editor.h"

#include <cmath>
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
constexpr const char* kSource = "layout editor";

// The words on a control's preview: what the player knows it by.
std::string caption(const std::string& name) {
    // Changes only the words drawn; lookups and held() keep the stored name. A name not listed,
    // such as "Pause", is shown as it is.
    if (name == "Fire1") return "Fire";
    if (name == "ThrowGrenade") return "Grenade";
    if (name == "CycleWeapons") return "Switch";
    return name;
}

// The four strips lie within the box, so an area flush with the screen's edge keeps its whole
// border visible.
void outline(DrawList2D& out, const UiRect& box, const Color& colour) {
    const float w = 2;
    out.fill({box.x, box.y, box.width, w}, colour, kSource);
    out.fill({box.x, box.y + box.height - w, box.width, w}, colour, kSource);
    out.fill({box.x, box.y, w, box.height}, colour, kSource);
    out.fill({box.x + box.width - w, box.y, w, box.height}, colour, kSource);
}

}  // namespace

// Replaces the working copy, so a drag in progress is dropped. The handedness is read only here
// and stays fixed until the next begin().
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

// changeLayout() writes to the profile in memory, so it has to come before flush(), which puts the
// profile on disk. The scene can also call this as an op, hence the test of editing_.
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
    // On a screen 1080 high the scale is 1.5, which puts this box at (24, 21), 225 by 75; below
    // 360 high the scale stays at 0.5.
    const UiRect resetBox{16 * scale, 14 * scale, 150 * scale, 50 * scale};
    const UiRect doneBox{182 * scale, 14 * scale, 150 * scale, 50 * scale};

    // The pointer, when not on the toolbar's buttons (which the GUI answers itself).
    const Vector2 at = engine().subsystem<UiSystem>().pointerPosition();
    const bool pressed = engine().input().pointer().pressed;
    // A press that starts on a button picks nothing up, so the drags and the release that follow
    // it change nothing.
    if (pressed && !wasPressed_ && !gui.hasControlAt(at)) editing_->press(at);
    if (pressed && wasPressed_) editing_->drag(at);
    // release() tells whether a drag step was accepted since the press; without one the profile is
    // not written.
    if (!pressed && wasPressed_ && editing_->release()) settings.changeLayout(editing_->layout());
    wasPressed_ = pressed;

    draw();
    // Solid under the GUI's buttons, which tint its own dark style.
    DrawList2D& out = engine().subsystem<UiSystem>().drawList();
    out.fill(resetBox, kToolbar, kSource);
    out.fill(doneBox, kToolbar, kSource);
    gui.backgroundColor = kToolbar;
    // The buttons come after draw(): Reset() replaces editing_, so its layout shows from the next
    // pass, and Done() deactivates this object, so it stays last.
    if (gui.button(resetBox, "Reset")) Reset();
    if (gui.button(doneBox, "Done")) Done();
}

void HudLayoutEditor::draw() {
    DrawList2D& out = engine().subsystem<UiSystem>().drawList();
    const HudLayout& layout = editing_->layout();
    const float fontScale = editing_->screen().height / 720;
    // The stick area is drawn over the look area, matching press(), which tries the stick first
    // where they overlap.
    for (const char* name : {"look", "stick"}) {
        const bool stick = name[0] == 's';
        const UiRect box = editing_->areaBox(stick ? layout.stickArea : layout.lookArea);
        out.fill(box, editing_->held() == name ? kHeld : stick ? kStickArea : kLookArea, kSource);
        outline(out, box, kAreaEdge);
        out.text({box.x, box.y + box.height - 60 * fontScale, box.width, 40 * fontScale},
                 stick ? "Move area" : "Look area", 22 * fontScale, kWords, kSource);
        out.fill(LayoutEditing::handleOf(box), kHandleColour, kSource);
    }
    // Later places cover earlier ones; press() walks the list backwards so that it picks the one
    // seen on top.
    for (const TouchPlace& place : layout.places) {
        const UiRect box = editing_->placeBox(place);
        // The words are 22% of the disc's height, 22 pixels on a disc of 100, and never under 12.
        out.labelledDisc(box, editing_->held() == place.name ? kHeld : kControl,
                         caption(place.name), std::max(12.0f, box.height * 0.22f), kWords, kSource);
        out.fill(LayoutEditing::handleOf(box), kHandleColour, kSource);
    }
}
