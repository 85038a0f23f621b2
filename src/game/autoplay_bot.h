#pragma once
// The autoplay bot: an input source that plays a mission the way a person does. It reads the
// world only through the platform's queries (objects by tag, paths over the navigation mesh,
// physics rays, the UI's hit test) and answers with the controls a keyboard, mouse or finger
// gives: the move and look axes, "Fire1", "Reload", "ThrowGrenade", "Jump" and the pointer on a
// panel's button. It never calls into a game object.
//
// It is held to a person's limits, so that what it achieves shows how hard a mission is: the
// view turns at most `turnSpeed`, a target is fired at only once it has been in sight for
// `reactionTime`, and it fires only while the crosshair's ray meets the target. Every choice
// that is not forced (which of two near enemies, which way to sidestep when stuck) is drawn from
// the bot's own generator, seeded from the run's seed, so a seed and a mission give one run. It
// is the bot's own so that a replay of the bot's recorded input, with no bot, leaves the game's
// generator where the recorded run left it.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math_types.h"
#include "platform/core/name.h"
#include "platform/core/random.h"
#include "platform/input/input_source.h"

namespace kestrel {
class Button;
class Engine;
class GameObject;
class Transform;
}  // namespace kestrel

struct AutoplayBotSettings {
    float turnSpeed = 220;          // degrees a second the view turns at most
    float reactionTime = 0.3f;      // seconds a target is in sight before the first shot
    float aimTolerance = 1.2f;      // degrees off the aim point that still fire
    float engageRange = 70;         // metres: farther targets are walked toward, not shot at
    float standOffRange = 18;       // metres: nearer than this it stops walking and fights
    float grenadeRange = 28;        // metres: vehicles nearer than this get a grenade
    float grenadeGap = 4;           // seconds between two grenades
    float retargetEvery = 0.25f;    // seconds between two looks for the best target
    float repathEvery = 1.5f;       // seconds between two path searches
    float panelScanEvery = 0.5f;    // seconds between two looks for a panel button to press
    float reloadAfterQuiet = 1.5f;  // seconds with no target in sight before a reload
    float headShotChance = 0.35f;   // of aiming at a near soldier's head rather than its chest
    float headShotRange = 30;       // metres: farther soldiers are aimed at the chest
};

class AutoplayBot final : public kestrel::InputSource {
public:
    explicit AutoplayBot(kestrel::Engine& engine, AutoplayBotSettings settings = {});

    void poll(const kestrel::InputFrame& frame, kestrel::RawInput& into) override;

private:
    struct Target {
        kestrel::Ref<kestrel::GameObject> object;
        float aimHeight = 0;  // above the target's origin: its chest or its head
        float distance = 0;
        bool visible = false;
    };

    // A panel's button worth pressing (start, OK, skip, next, the continue offer), found by the
    // UI's hit test and pressed with the pointer for a few frames.
    bool pressPanelButton(double now, kestrel::RawInput& into);
    int& pressCount(const kestrel::Button& button);
    void chooseTarget(const kestrel::Vector3& eye, double now);
    bool sees(const kestrel::Vector3& eye, const kestrel::Vector3& point,
              const kestrel::GameObject& object) const;
    // The object the crosshair's ray meets first, as the root of its hierarchy.
    kestrel::GameObject* underCrosshair(const kestrel::Transform& camera) const;
    // The target is alive, seen and near enough to shoot; and where to aim at it this frame.
    bool aimable() const;
    kestrel::Vector3 aimPoint() const;
    void walk(const kestrel::Transform& player, const kestrel::Transform& camera, double now,
              kestrel::RawInput& into);
    void look(const kestrel::Transform& camera, const kestrel::Vector3& toward, float delta,
              kestrel::RawInput& into);
    void fight(const kestrel::Transform& camera, double now, kestrel::RawInput& into);

    kestrel::Engine& engine_;
    kestrel::Random random_;
    AutoplayBotSettings settings_;
    kestrel::Name horizontal_, vertical_, lookX_, lookY_, fire_, reload_, grenade_, jump_;

    Target target_;
    double nextRetarget_ = 0;
    double targetSeenSince_ = -1;
    double lastTargetSeen_ = 0;
    double nextGrenade_ = 0;
    double fireHeldSince_ = -1;
    double reloadedAt_ = -1;

    std::vector<kestrel::Vector3> path_;
    size_t corner_ = 0;
    double nextRepath_ = 0;
    kestrel::Vector3 pathGoal_{0, 0, 0};
    kestrel::Vector3 lastPosition_{0, 0, 0};
    double stuckCheckAt_ = 0;
    double sidestepUntil_ = 0;
    float sidestep_ = 0;

    double nextPanelScan_ = 0;
    int pressFrames_ = 0;
    kestrel::PointerState pointer_;
    // How often each panel button was pressed: one that stays after a few presses is left.
    std::vector<std::pair<kestrel::Ref<kestrel::Button>, int>> presses_;

    // Gains from look motion to degrees turned, learned from what each motion did.
    float yawGain_ = 0.05f, pitchGain_ = 3;
    float lastYaw_ = 0, lastPitch_ = 0, lastMotionX_ = 0, lastMotionY_ = 0;
    bool looked_ = false;
};
