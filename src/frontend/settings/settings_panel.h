#pragma once
// The settings panel: sliders for the look speeds, the field of view, the volumes, the
// resolution and the on-screen controls' size and opacity; switches for the inverted look, the
// frame-rate cap, the shadow quality, the vibration and the left hand; a reset to defaults and the
// way to the HUD layout editor. A change takes effect as it is made; the profile is saved when
// the panel closes. The vibration row shows only where the phone has a motor.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class SettingsPanel : public kestrel::Behaviour {
public:
    // In this order: hip look, aimed look, field of view, master volume, effects volume,
    // resolution, controls' size, controls' opacity; and the text beside each showing its value.
    std::vector<kestrel::Ref<kestrel::Slider>> sliders;
    std::vector<kestrel::Ref<kestrel::Text>> sliderValues;
    // In this order: inverted look, frame cap, shadows, vibration, left hand: each switch's text.
    std::vector<kestrel::Ref<kestrel::Text>> switchValues;
    kestrel::Ref<kestrel::GameObject> vibrationRow;
    kestrel::Ref<kestrel::GameObject> layoutEditor;
    // Shown again when the panel closes (the pause panel it was opened from); none: nothing.
    kestrel::Ref<kestrel::GameObject> returnTo;
    // What it opens over shows the ad manager's rectangle banner (the pause panel): the banner
    // would cover the sliders, so it is hidden while the panel is open and shown again on Back.
    bool rectangleBannerBehind = false;

    void ToggleInvertLook();
    void NextFrameCap();
    void NextShadowQuality();
    void ToggleVibration();
    void ToggleLeftHanded();
    void ResetDefaults();
    void OpenLayoutEditor();
    // Hides the panel (saving the profile) and shows what it was opened from.
    void Close();

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    static void describe(kestrel::Describe<SettingsPanel>& d);

private:
    // The sliders and texts from the settings in force.
    void show();
    // One switch's change of the settings in force, taken up and shown.
    template <class Change>
    void adjust(Change change);
};
