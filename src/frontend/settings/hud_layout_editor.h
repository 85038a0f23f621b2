#pragma once
// The HUD layout editor: over a preview of the HUD the player drags each on-screen control where
// the thumb wants it and pulls its corner to resize it; the stick and look areas likewise. Each
// change is taken up as the finger (or the mouse) lets go, so the controls the game reads are
// the ones shown. "Reset" brings back the default layout of this screen shape, "Done" saves and
// closes. The preview lies over the game and its HUD, on an object whose full-screen image keeps
// presses from the widgets beneath; the touch controls stand aside while it is open.

#include <optional>

#include "frontend/settings/layout_editing.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class HudLayoutEditor : public kestrel::Behaviour {
public:
    // Shown again when the editor closes (the settings panel it was opened from); none: nothing.
    kestrel::Ref<kestrel::GameObject> returnTo;

    void Reset();
    void Done();

    void onEnable() override;
    void onDisable() override;
    void onGui() override;

    static void describe(kestrel::Describe<HudLayoutEditor>& d) {
        d.field("returnTo", &HudLayoutEditor::returnTo)
            .op("Reset", &HudLayoutEditor::Reset)
            .op("Done", &HudLayoutEditor::Done);
    }

private:
    void begin();
    void draw();

    std::optional<LayoutEditing> editing_;
    bool wasPressed_ = false;
};
