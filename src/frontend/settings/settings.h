#pragma once
// The player's settings: how the view turns and how wide it is, how loud the game is, how fast
// and how finely it draws, whether a hit buzzes the phone, and how the on-screen controls look
// and where they sit. They live in the profile under keys of their own ("settings." and a name),
// take effect the moment they change, and come back on the next start. A key that is missing,
// of the wrong type or out of range reads as its default, so a damaged profile's recovery (an
// empty or older profile) gives the defaults and never a broken game.

#include <cstdint>
#include <memory>
#include <string_view>

#include "frontend/settings/hud_layout.h"
#include "platform/core/subsystem.h"

namespace kestrel {
class Engine;
class ProfileStore;
}  // namespace kestrel

struct PlayerSettings {
    float hipLook = 1;          // [0.2..3] look speed, times the game's own, while not aiming
    float aimedLook = 1;        // [0.2..3] while aiming
    bool invertLook = false;    // pushing up looks down
    float fieldOfView = 65;     // [50..90] vertical degrees while not aiming; aiming zooms alike
    float masterVolume = 1;     // [0..1] under the sound switch, which still mutes everything
    float effectsVolume = 1;    // [0..1] guns, blasts, steps and voices
    int frameCap = 60;          // 30, 60, or 0 for none
    int shadowMapSize = 2048;   // 512, 1024, 2048 or 4096
    float resolutionScale = 1;  // [0.5..1] of the screen's resolution the world is drawn at
    bool vibration = true;      // a buzz on each hit taken, where the phone has a motor
    float controlsSize = 1;     // [0.6..1.5] the on-screen controls' size
    float controlsOpacity = 1;  // [0.2..1] how strongly they are drawn
    bool leftHanded = false;    // stick on the right, fire on the left

    static constexpr float kNormalFieldOfView = 65;
    bool operator==(const PlayerSettings&) const = default;
};

// The choices the switches step through.
constexpr int kFrameCaps[] = {30, 60, 0};
constexpr int kShadowMapSizes[] = {512, 1024, 2048, 4096};

// Held to the ranges above; a frame cap or shadow map size not among the choices becomes the
// default.
PlayerSettings sane(PlayerSettings settings);
PlayerSettings readSettings(const kestrel::ProfileStore& profile);
void writeSettings(kestrel::ProfileStore& profile, const PlayerSettings& settings);

// The settings in force: read from the profile when the engine starts, applied to the audio, the
// renderer, the frame cap and the touch controls, and read by the player's view each frame.
class Settings final : public kestrel::Subsystem {
public:
    explicit Settings(kestrel::Engine& engine);
    static std::unique_ptr<Settings> create(kestrel::Engine& engine);
    std::string_view name() const override { return "settings"; }

    const PlayerSettings& current() const { return current_; }
    // Raised by each change; settings read from the profile that are not the defaults count as
    // one, so a view that follows them snaps to them on its first frame.
    uint64_t version() const { return version_; }
    // Takes the settings up at once and writes them to the profile (in memory; flush() saves).
    void change(const PlayerSettings& settings);
    void resetToDefaults() { change(PlayerSettings{}); }
    // Saves the profile to disk: when a panel closes, rather than each step of a slider.
    void flush();

    // The screen as the HUD's layout sees it now.
    HudScreen screen() const;
    // The layout for the screen's shape, and a change of it (guarded, written, taken up).
    const HudLayout& layout() const { return layout_; }
    void changeLayout(HudLayout layout);
    void resetLayout();
    // While the layout editor is open the touch controls stand aside: it takes the fingers.
    void setEditingLayout(bool editing);

    // The look speed factor for the view's vertical turn, sign included: hip or aimed, inverted.
    float pitchFactor(bool aiming) const;
    float yawFactor(bool aiming) const { return aiming ? current_.aimedLook : current_.hipLook; }
    // The field of view a camera meant to show `normal` degrees shows.
    float fieldOfViewScale() const {
        return current_.fieldOfView / PlayerSettings::kNormalFieldOfView;
    }
    // A buzz for a hit taken, when the player wants one and the phone has a motor.
    void hitTaken(float damage);

    // A new screen shape brings that shape's layout.
    void endOfFrame() override;
    // A scene may set the volumes and the listener: the player's choices go on top again.
    void sceneLoaded(kestrel::Scene& scene) override;
    void describeState(kestrel::StateWriter& out) const override;

private:
    void apply();
    void applyTouch();

    kestrel::Engine& engine_;
    PlayerSettings current_;
    uint64_t version_ = 0;
    HudLayout layout_;
    std::string layoutKey_;
    bool editingLayout_ = false;
};
