/*
 * Keeps a panel of widgets and the stored player settings in step, in both directions. Each frame
 * the slider positions are copied into a copy of the current settings, handed to Settings, and the
 * outcome is written back to the widgets and their texts. Switch handlers follow the same path
 * through adjust(), editing one field each. Because the sliders are read back every frame,
 * anything that alters the settings elsewhere must refresh them before the next frame. Disabling
 * the panel flushes the settings.
 */
#include "frontend/settings/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "ads/admanager.h"
#include "frontend/settings/settings.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/window/haptics.h"

using namespace kestrel;

namespace {

// One slider's setting: where it lives in the settings, its range, and how its value reads.
struct SliderSetting {
    // A pointer to member, so one loop can read and write a different field of PlayerSettings for
    // each row.
    float PlayerSettings::*field;
    float low, high;
    bool percent;  // shown as a percentage; else with one decimal ("x1.5") or in degrees
    const char* unit;
};

// A row's index is also its index in sliders and sliderValues, so reordering or inserting rows
// here means changing those lists to match.
const SliderSetting kSliders[] = {
    {&PlayerSettings::hipLook, 0.2f, 3, false, "x"},
    {&PlayerSettings::aimedLook, 0.2f, 3, false, "x"},
    {&PlayerSettings::fieldOfView, 50, 90, false, " deg"},
    {&PlayerSettings::masterVolume, 0, 1, true, "%"},
    {&PlayerSettings::effectsVolume, 0, 1, true, "%"},
    {&PlayerSettings::resolutionScale, 0.5f, 1, true, "%"},
    {&PlayerSettings::controlsSize, 0.6f, 1.5f, true, "%"},
    {&PlayerSettings::controlsOpacity, 0.2f, 1, true, "%"},
};

// Percent rows hold a fraction: 0.756 becomes 76 and reads "76%".
std::string shown(const SliderSetting& slider, float value) {
    if (slider.percent) return std::to_string(int(std::lround(value * 100))) + slider.unit;
    if (std::string(slider.unit) == "x") {
        // Rounding to whole tenths before splitting lets the carry reach the units: 1.96 gives 20
        // tenths and reads "x2.0".
        const int tenths = int(std::lround(value * 10));
        std::string text = "x";
        text.append(std::to_string(tenths / 10)).append(".").append(std::to_string(tenths % 10));
        return text;
    }
    return std::to_string(int(std::lround(value))) + slider.unit;
}

// Steps to the following choice and wraps at the end. A value not in the list also yields the
// first: with choices 1, 2, 3, a 2 gives 3, while 3 and 7 both give 1.
template <size_t N>
int nextOf(const int (&choices)[N], int now) {
    const int* at = std::find(std::begin(choices), std::end(choices), now);
    return at == std::end(choices) || at + 1 == std::end(choices) ? choices[0] : *(at + 1);
}

const char* onOff(bool on) {
    return on ? "On" : "Off";
}

std::string shadowName(int size) {
    switch (size) {
        case 512:
            return "Low";
        case 1024:
            return "Medium";
        case 2048:
            return "High";
        // Any size other than the three above reads as "Ultra".
        default:
            return "Ultra";
    }
}

void setText(const Ref<Text>& text, const std::string& words) {
    if (Text* shown = text.get()) shown->text = words;
}

}  // namespace

void SettingsPanel::describe(Describe<SettingsPanel>& d) {
    d.field("sliders", &SettingsPanel::sliders)
        .field("sliderValues", &SettingsPanel::sliderValues)
        .field("switchValues", &SettingsPanel::switchValues)
        .field("vibrationRow", &SettingsPanel::vibrationRow)
        .field("layoutEditor", &SettingsPanel::layoutEditor)
        .field("returnTo", &SettingsPanel::returnTo)
        .field("rectangleBannerBehind", &SettingsPanel::rectangleBannerBehind)
        .op("ToggleInvertLook", &SettingsPanel::ToggleInvertLook)
        .op("NextFrameCap", &SettingsPanel::NextFrameCap)
        .op("NextShadowQuality", &SettingsPanel::NextShadowQuality)
        .op("ToggleVibration", &SettingsPanel::ToggleVibration)
        .op("ToggleLeftHanded", &SettingsPanel::ToggleLeftHanded)
        .op("ResetDefaults", &SettingsPanel::ResetDefaults)
        .op("OpenLayoutEditor", &SettingsPanel::OpenLayoutEditor)
        .op("Close", &SettingsPanel::Close);
}

void SettingsPanel::onEnable() {
    if (AdManager* ads = AdManager::Instance(); ads && rectangleBannerBehind)
        ads->HideAdmobBannerRectangle();
    if (GameObject* row = vibrationRow.get())
        row->setActive(engine().subsystem<Haptics>().available());
    // Loads the stored values into the sliders, so that onFrame() does not read leftover positions
    // back as the player's wishes.
    show();
}

void SettingsPanel::onDisable() {
    engine().subsystem<Settings>().flush();
}

void SettingsPanel::onFrame() {
    Settings& settings = engine().subsystem<Settings>();
    // Starting from a copy of the current settings keeps the switches' fields, and those of rows
    // with no slider, unchanged.
    PlayerSettings wanted = settings.current();
    for (size_t i = 0; i < std::size(kSliders) && i < sliders.size(); ++i)
        if (const Slider* slider = sliders[i].get()) wanted.*kSliders[i].field = slider->value;
    settings.change(wanted);
    show();
}

void SettingsPanel::show() {
    // Read afresh from Settings, so the widgets display what it holds after a change rather than
    // what was asked for.
    const PlayerSettings& now = engine().subsystem<Settings>().current();
    for (size_t i = 0; i < std::size(kSliders) && i < sliders.size(); ++i) {
        const SliderSetting& setting = kSliders[i];
        if (Slider* slider = sliders[i].get()) {
            slider->minValue = setting.low;
            slider->maxValue = setting.high;
            slider->setValue(now.*setting.field);
        }
        if (i < sliderValues.size()) setText(sliderValues[i], shown(setting, now.*setting.field));
    }
    // Same order as switchValues; a frame cap of 0 means no cap.
    const std::string texts[] = {
        onOff(now.invertLook),
        now.frameCap ? std::to_string(now.frameCap) + " fps" : std::string("Uncapped"),
        shadowName(now.shadowMapSize), onOff(now.vibration), now.leftHanded ? "Left" : "Right"};
    for (size_t i = 0; i < std::size(texts) && i < switchValues.size(); ++i)
        setText(switchValues[i], texts[i]);
}

// The callback edits a copy, which is then passed to Settings as a whole.
template <class Change>
void SettingsPanel::adjust(Change change) {
    Settings& settings = engine().subsystem<Settings>();
    PlayerSettings next = settings.current();
    change(next);
    settings.change(next);
    show();
}

void SettingsPanel::ToggleInvertLook() {
    adjust([](PlayerSettings& next) { next.invertLook = !next.invertLook; });
}

void SettingsPanel::NextFrameCap() {
    adjust([](PlayerSettings& next) { next.frameCap = nextOf(kFrameCaps, next.frameCap); });
}

void SettingsPanel::NextShadowQuality() {
    adjust([](PlayerSettings& next) {
        next.shadowMapSize = nextOf(kShadowMapSizes, next.shadowMapSize);
    });
}

void SettingsPanel::ToggleVibration() {
    adjust([](PlayerSettings& next) { next.vibration = !next.vibration; });
}

void SettingsPanel::ToggleLeftHanded() {
    adjust([](PlayerSettings& next) { next.leftHanded = !next.leftHanded; });
}

void SettingsPanel::ResetDefaults() {
    engine().subsystem<Settings>().resetToDefaults();
    // Moves the sliders to the defaults at once; otherwise the next onFrame() would write their
    // old positions over the reset.
    show();
}

void SettingsPanel::OpenLayoutEditor() {
    if (GameObject* editor = layoutEditor.get()) editor->setActive(true);
}

void SettingsPanel::Close() {
    // Deactivating the panel is what leads to onDisable() and its flush, so Close() does not save
    // by itself.
    gameObject().setActive(false);
    if (GameObject* back = returnTo.get()) back->setActive(true);
    if (AdManager* ads = AdManager::Instance(); ads && rectangleBannerBehind)
        ads->ShowAdmobBannerRectangle();
}
