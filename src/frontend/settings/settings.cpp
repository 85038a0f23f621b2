/*
 * Keeps the settings in force and the layout of the current screen shape, and pushes them to the
 * audio, renderer, frame cap and touch input. Values pass through sane() both when read and when
 * changed, so current_ is in range whichever way it was set. Changes reach the profile in memory
 * and take effect at once, while the disk is written only by flush(). The settings are common to
 * all screen shapes but the layout is not, so endOfFrame() watches for a new shape.
 */
#include "frontend/settings/settings.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/state_writer.h"
#include "platform/input/input.h"
#include "platform/profile/profile_store.h"
#include "platform/render/renderer.h"
#include "platform/window/application.h"
#include "platform/window/haptics.h"

using namespace kestrel;

namespace {

// The keys, all under "settings." so none meets a key of the game's progress.
struct FloatKey {
    const char* key;
    float PlayerSettings::*field;
};
struct IntKey {
    const char* key;
    int PlayerSettings::*field;
};
struct FlagKey {  // stored as 1 or 0; only 1 reads as on
    const char* key;
    bool PlayerSettings::*field;
};

// readSettings() and writeSettings() both walk these tables, so one entry makes a setting load and
// save. Its range is a separate line in sane().
const FloatKey kFloats[] = {
    {"settings.lookHip", &PlayerSettings::hipLook},
    {"settings.lookAimed", &PlayerSettings::aimedLook},
    {"settings.fieldOfView", &PlayerSettings::fieldOfView},
    {"settings.masterVolume", &PlayerSettings::masterVolume},
    {"settings.effectsVolume", &PlayerSettings::effectsVolume},
    {"settings.resolutionScale", &PlayerSettings::resolutionScale},
    {"settings.controlsSize", &PlayerSettings::controlsSize},
    {"settings.controlsOpacity", &PlayerSettings::controlsOpacity},
};
const IntKey kInts[] = {
    {"settings.frameCap", &PlayerSettings::frameCap},
    {"settings.shadowMap", &PlayerSettings::shadowMapSize},
};
const FlagKey kFlags[] = {
    {"settings.invertLook", &PlayerSettings::invertLook},
    {"settings.vibration", &PlayerSettings::vibration},
    {"settings.leftHanded", &PlayerSettings::leftHanded},
};

// A finite value goes to the nearest bound, so a field of view of 120 becomes 90. NaN and infinity
// give the fallback; clamp alone would let NaN through.
float within(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// There is no rounding to the nearest choice: a frame cap of 45 becomes the fallback, 60.
template <size_t N>
int oneOf(int value, const int (&choices)[N], int fallback) {
    return std::find(std::begin(choices), std::end(choices), value) != std::end(choices) ? value
                                                                                         : fallback;
}

// A stronger hit buzzes harder, and never for long: the player is still aiming.
constexpr float kBuzzSeconds = 0.12f;
constexpr float kFullBuzzDamage = 40;

}  // namespace

PlayerSettings sane(PlayerSettings s) {
    const PlayerSettings d;
    s.hipLook = within(s.hipLook, 0.2f, 3, d.hipLook);
    s.aimedLook = within(s.aimedLook, 0.2f, 3, d.aimedLook);
    s.fieldOfView = within(s.fieldOfView, 50, 90, d.fieldOfView);
    s.masterVolume = within(s.masterVolume, 0, 1, d.masterVolume);
    s.effectsVolume = within(s.effectsVolume, 0, 1, d.effectsVolume);
    s.frameCap = oneOf(s.frameCap, kFrameCaps, d.frameCap);
    s.shadowMapSize = oneOf(s.shadowMapSize, kShadowMapSizes, d.shadowMapSize);
    s.resolutionScale = within(s.resolutionScale, 0.5f, 1, d.resolutionScale);
    s.controlsSize = within(s.controlsSize, 0.6f, 1.5f, d.controlsSize);
    s.controlsOpacity = within(s.controlsOpacity, 0.2f, 1, d.controlsOpacity);
    return s;
}

PlayerSettings readSettings(const ProfileStore& profile) {
    const PlayerSettings d;
    PlayerSettings s;
    for (const FloatKey& k : kFloats)
        s.*k.field = profile.getFloat(k.key, d.*k.field);
    for (const IntKey& k : kInts)
        s.*k.field = profile.getInt(k.key, d.*k.field);
    // The default flag goes in as 1 or 0, so a missing key comes back as the default after the
    // comparison.
    for (const FlagKey& k : kFlags)
        s.*k.field = profile.getInt(k.key, d.*k.field) == 1;
    return sane(s);
}

void writeSettings(ProfileStore& profile, const PlayerSettings& s) {
    for (const FloatKey& k : kFloats)
        profile.setFloat(k.key, s.*k.field);
    for (const IntKey& k : kInts)
        profile.setInt(k.key, s.*k.field);
    for (const FlagKey& k : kFlags)
        profile.setInt(k.key, s.*k.field ? 1 : 0);
}

// The layout must be loaded before apply(), which hands it to the touch input. The audio,
// application and renderer subsystems have to be available from the engine by now.
Settings::Settings(Engine& engine) : engine_(engine), current_(readSettings(engine.profile())) {
    if (current_ != PlayerSettings{}) version_ = 1;
    layoutKey_ = hudLayoutKey(screen());
    layout_ = loadHudLayout(engine_.profile(), screen());
    apply();
}

std::unique_ptr<Settings> Settings::create(Engine& engine) {
    return std::make_unique<Settings>(engine);
}

// The comparison follows sane(), so asking for a field of view of 95 when it is already 90 neither
// raises the version nor writes anything.
void Settings::change(const PlayerSettings& settings) {
    const PlayerSettings wanted = sane(settings);
    if (wanted == current_) return;
    current_ = wanted;
    ++version_;
    writeSettings(engine_.profile(), current_);
    apply();
}

void Settings::flush() {
    if (engine_.profile().dirty()) (void)engine_.profile().save();
}

HudScreen Settings::screen() const {
    const Application& application = engine_.subsystem<Application>();
    const SafeArea safe = application.safeArea();
    return {float(application.screenWidth()),
            float(application.screenHeight()),
            float(safe.x),
            float(safe.y),
            float(safe.width),
            float(safe.height)};
}

// Guarded before it is stored, so the layout in memory, in the profile and in the touch input is
// the same one. The version counts settings only and does not move here.
void Settings::changeLayout(HudLayout layout) {
    keepInsideSafeArea(layout, screen());
    layout_ = std::move(layout);
    saveHudLayout(engine_.profile(), screen(), layout_);
    applyTouch();
}

// Loading again, rather than assigning the default, brings the layout back guarded for this
// screen.
void Settings::resetLayout() {
    resetHudLayout(engine_.profile(), screen());
    layout_ = loadHudLayout(engine_.profile(), screen());
    applyTouch();
}

// The flag is kept, not just passed on, because any later applyTouch() must send it again or the
// touch controls would wake under the open editor.
void Settings::setEditingLayout(bool editing) {
    if (editing == editingLayout_) return;
    editingLayout_ = editing;
    applyTouch();
}

float Settings::pitchFactor(bool aiming) const {
    return yawFactor(aiming) * (current_.invertLook ? -1.0f : 1.0f);
}

// Written as !(damage > 0) so that NaN is turned away along with zero and negative damage.
void Settings::hitTaken(float damage) {
    if (!current_.vibration || !(damage > 0)) return;
    // A hit of 10 gives a strength of 0.65; from 24 upwards it is held at 1.
    engine_.subsystem<Haptics>().vibrate(std::min(1.0f, 0.4f + damage / kFullBuzzDamage),
                                         kBuzzSeconds);
}

void Settings::apply() {
    AudioSystem& audio = engine_.subsystem<AudioSystem>();
    audio.setMasterVolume(current_.masterVolume);
    audio.setGroupVolume(AudioGroup::Effects, current_.effectsVolume);
    engine_.subsystem<Application>().setFrameCap(current_.frameCap);
    engine_.subsystem<Renderer>().setQuality({current_.shadowMapSize, current_.resolutionScale});
    applyTouch();
}

// Sends a complete set each time, not the difference, so a preference left out here would go back
// to its default on the next call.
void Settings::applyTouch() {
    TouchPreferences touch;
    touch.places = layout_.places;
    touch.stickArea = layout_.stickArea;
    touch.lookArea = layout_.lookArea;
    touch.size = current_.controlsSize;
    touch.opacity = current_.controlsOpacity;
    touch.leftHanded = current_.leftHanded;
    touch.suspended = editingLayout_;
    engine_.input().setTouchPreferences(std::move(touch));
}

// A resize that keeps the shape, such as 1280 by 720 to 1920 by 1080, gives the same key and stops
// here. Otherwise the new key is remembered, so the layout is loaded once per change of shape and
// not every frame.
void Settings::endOfFrame() {
    const std::string key = hudLayoutKey(screen());
    if (key == layoutKey_) return;
    layoutKey_ = key;
    layout_ = loadHudLayout(engine_.profile(), screen());
    applyTouch();
}

void Settings::sceneLoaded(Scene&) {
    apply();
}

void Settings::describeState(StateWriter& out) const {
    out.number("fieldOfView", current_.fieldOfView);
    out.number("masterVolume", current_.masterVolume);
    out.number("effectsVolume", current_.effectsVolume);
    out.number("frameCap", float(current_.frameCap));
    out.text("layout", encodeHudLayout(layout_));
}
