#pragma once
// The autoplay bot: an input source that plays a mission the way a person does. It reads the
// world only as eyes and the HUD would (objects by tag, the objective markers, the kill counter
// and the health bar's hit points, paths over the navigation mesh, physics rays, the UI's hit
// test) and answers with the controls a keyboard, mouse or finger gives: the move and look axes,
// "Fire1", "Reload", "ThrowGrenade", "Crouch", "Jump" and the pointer on a panel's button. It
// never calls into a game object.
//
// What it does, first things first: on the splash and the main menu it goes through the front
// end to a mission (autoplay_menu.h); in a mission it presses a panel's button to get on (the
// briefing's start, a tutorial step, the skip past the celebration, the continue offer); hurt and
// low, it runs behind the nearest cover, or to a health pack; it walks onto the bomb points the
// HUD's markers show, and keeps the last kill for after them (the last kill ends the mission); and
// it hunts the enemies, nearest seen one first, over the navigation mesh, shooting while the
// crosshair's ray meets one (never a civilian, never a body that is down) and throwing grenades at
// vehicles with no civilian near them.
//
// It is held to a person's limits, so that what it achieves shows how hard a mission is: the
// view turns at most `turnSpeed`, a target is fired at only once it has been in sight for
// `reactionTime`, and it fires only while the crosshair's ray meets the target. Every choice
// that is not forced (which of two near enemies, head or chest, which way to sidestep when stuck)
// is drawn from the bot's own generator, seeded from the run's seed, so a seed and a mission give
// one run. It is the bot's own so that a replay of the bot's recorded input, with no bot, leaves
// the game's generator where the recorded run left it.

#include <string>
#include <utility>
#include <vector>

#include "game/autoplay_menu.h"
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
    float turnSpeed = 220;            // degrees a second the view turns at most
    float reactionTime = 0.3f;        // seconds a target is in sight before the first shot
    float aimTolerance = 4.8f;        // degrees off the aim point that still fire
    float engageRange = 70;           // metres: farther targets are walked toward, not shot at
    float standOffRange = 18;         // metres: nearer than this it stops walking and fights
    float vehicleStandOffRange = 24;  // the same for a vehicle
    float grenadeRange = 28;          // metres: vehicles nearer than this get a grenade
    float grenadeSafeRange = 8;       // metres: no grenade lands this near the bot or a civilian
    float grenadeGap = 4;             // seconds between two grenades
    float retargetEvery = 0.25f;      // seconds between two looks for the best target
    float repathEvery = 1.5f;         // seconds between two path searches
    float panelScanEvery = 0.5f;      // seconds between two looks for a panel button to press
    float reloadAfterQuiet = 1.5f;    // seconds with no target in sight before a reload
    float headShotChance = 0.35f;     // of aiming at a near soldier's head rather than its chest
    float headShotRange = 30;         // metres: farther soldiers are aimed at the chest
    float coverBelow = 0.8f;          // of the most hit points: hit below this, it takes cover
    float coverSearchRange = 10;      // metres round it where it looks for cover
    float coverTime = 3;              // seconds it stays in cover
    float coverAgainAfter = 8;        // seconds out of cover before it takes cover again
    float leaveCoverAbove = 0.9f;     // of the most hit points: healed this far, it stands to fight
    float healthBelow = 0.6f;      // of the most hit points: below this, it fetches a health pack
    float healthSearchRange = 40;  // metres round it where it sees health packs
};

class AutoplayBot final : public kestrel::InputSource {
public:
    explicit AutoplayBot(kestrel::Engine& engine, AutoplayBotSettings settings = {});

    void poll(const kestrel::InputFrame& frame, kestrel::RawInput& into) override;
    // Its way through the front end: how far it got, the gun it bought.
    const AutoplayMenu& frontEnd() const { return menu_; }

private:
    struct Target {
        kestrel::Ref<kestrel::GameObject> object;
        kestrel::Vector3 aimOffset{0, 0, 0};  // from the target's origin: its chest, head or hull
        float distance = 0;
        bool visible = false;
        bool vehicle = false;
    };
    // Where the bot walks this frame, and why.
    enum class Errand { None, Hunt, Cover, Health, Bomb, BackOff };

    // A panel's button worth pressing (start, OK, skip, next, the continue offer), found by the
    // UI's hit test and pressed with the pointer for a few frames.
    bool pressPanelButton(double now, kestrel::RawInput& into);
    int& pressCount(const kestrel::Button& button);

    // ---- senses (autoplay_bot_senses.cpp)
    void chooseTarget(const kestrel::Vector3& eye, double now);
    bool sees(const kestrel::Vector3& eye, const kestrel::Vector3& point,
              const kestrel::GameObject& object) const;
    // The object the crosshair's ray meets first, as the root of its hierarchy.
    kestrel::GameObject* underCrosshair(const kestrel::Transform& camera) const;
    // The nearest bomb point the HUD's markers show, if any.
    bool nearestBombPoint(const kestrel::Vector3& from, kestrel::Vector3& point) const;
    bool nearestHealthPack(const kestrel::Vector3& from, kestrel::Vector3& point) const;
    // A place behind a solid block near `from`, on the side away from `threat`.
    bool coverSpot(const kestrel::Vector3& from, const kestrel::Vector3& threat,
                   kestrel::Vector3& spot) const;
    bool civilianNear(const kestrel::Vector3& point, float range) const;
    // The kill that would end the mission while bomb points are left: the HUD's counter says so.
    bool lastKillMustWait(bool bombPointsLeft) const;

    // ---- acting (autoplay_bot.cpp)
    // The target is alive, seen and near enough to shoot; and where to aim at it this frame.
    bool aimable() const;
    kestrel::Vector3 aimPoint() const;
    Errand chooseErrand(const kestrel::Vector3& position, float health, double now,
                        kestrel::Vector3& goal);
    void walkTo(const kestrel::Vector3& goal, const kestrel::Transform& player,
                const kestrel::Transform& camera, double now, kestrel::RawInput& into);
    void look(const kestrel::Transform& camera, const kestrel::Vector3& toward, float delta,
              kestrel::RawInput& into);
    void fight(const kestrel::Transform& camera, bool holdLastKill, double now,
               kestrel::RawInput& into);

    kestrel::Engine& engine_;
    AutoplayMenu menu_;
    kestrel::Random random_;
    AutoplayBotSettings settings_;
    kestrel::Name horizontal_, vertical_, lookX_, lookY_, fire_, reload_, grenade_, jump_, crouch_;

    Target target_;
    double nextRetarget_ = 0;
    double targetSeenSince_ = -1;
    double lastTargetSeen_ = 0;
    double nextGrenade_ = 0;
    double fireHeldSince_ = -1;
    double reloadedAt_ = -1;

    // Hit points as the health bar last showed them, and when they last fell.
    float lastHealth_ = -1;
    double hurtAt_ = -1e9;
    kestrel::Vector3 threat_{0, 0, 0};  // where the last seen enemy stood
    Errand errand_ = Errand::None;
    kestrel::Vector3 coverAt_{0, 0, 0};
    double coverUntil_ = -1e9;
    bool keepLow_ = false;  // hurt: it crouches to fight until healed
    double nextCrouchPress_ = 0;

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
