/*
 * Tells the input that on-screen controls are unwanted when this component is enabled, and wanted
 * again when disabled.
 */
#include "platform/ui/hide_on_screen_controls.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace kestrel {

void HideOnScreenControls::onEnable() {
    engine().input().setOnScreenControlsWanted(false);
}

void HideOnScreenControls::onDisable() {
    engine().input().setOnScreenControlsWanted(true);
}

}  // namespace kestrel
