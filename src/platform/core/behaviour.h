#pragma once
// A behaviour: a component with an enabled flag and the engine's hooks. Every class of the game is
// one. The hooks are called in the order of engine-semantics (see Engine::runFrame):
//
//   onCreate      once, when the object is first active in a loaded scene or created from a
//                 template (also for a behaviour whose enabled flag is off)
//   onEnable      each time the behaviour becomes enabled and active in hierarchy
//   onDisable     each time it stops being so (also before onDestroy)
//   onStart       once, before the first onPhysicsStep/onFrame, if it is enabled then
//   onPhysicsStep each fixed physics step (0.02 s of game time by default)
//   onFrame       each frame;  onLateFrame after every onFrame of the frame
//   onContact (enter), onContactStay, onContactExit, onTriggerEnter, onTriggerStay, onTriggerExit
//                 physics events after each step, triggers first (also to disabled behaviours)
//   onGui         each immediate-mode GUI pass
//   onDestroy     when the behaviour or its object is destroyed (only if onCreate ran)
//
// The four frame hooks (onPhysicsStep, onFrame, onLateFrame, onGui) reach only the behaviours
// whose class has them: the base versions do nothing but tell the engine to stop calling them,
// so an override never calls the base version.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace kestrel {

struct Contact;
class Collider;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    // Runs onEnable/onDisable at once when the change is real.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // ---- timed sequences: coroutines on this behaviour's object, stopped when it is hidden or
    // destroyed and not resumed by showing it again. Starting one on an inactive object logs an
    // error and does nothing. The sequence runs at once up to its first co_await.
    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();

    // ---- operations scheduled by name, after a delay in game time. Not stopped by hiding or
    // disabling; only by a cancel or by destroying the behaviour. The operation takes no argument.
    void schedule(std::string_view operation, float delaySeconds);
    void scheduleRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void cancelScheduled();
    void cancelScheduled(std::string_view operation);
    bool isScheduled(std::string_view operation) const;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onPhysicsStep();
    virtual void onFrame();
    virtual void onLateFrame();
    virtual void onContact(const Contact&) {}
    virtual void onContactStay(const Contact&) {}
    virtual void onContactExit(const Contact&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onGui();
    virtual void onDestroy() {}

protected:
    Behaviour() : Component(true) {}

private:
    friend class Engine;
    friend class GameObject;
    friend class SequenceRunner;
    // A behaviour follows the live world through onEnable/onDisable, which also heed its flag.
    void onActiveChanged(bool) final {}
    // Brings onEnable/onDisable and the pending start in line with enabled and active state.
    void refreshEnabledState();
    // Brings the behaviour's places in the engine's hook lists in line with its state: listed
    // for each hook its class has while enabled, active, started and not being destroyed.
    void refreshDispatch();
    // The base version of a frame hook ran: the class doesn't have that hook.
    void hookUnused(uint8_t hook);

    bool enabled_ = true;
    bool created_ = false;       // onCreate ran
    bool enabledState_ = false;  // onEnable ran without a matching onDisable
    bool startQueued_ = false;
    bool started_ = false;     // onStart ran
    uint8_t hooksUnused_ = 0;  // frame hooks the class doesn't have (a bit per hook)
    uint8_t hooksListed_ = 0;  // frame hooks whose engine list holds it now
    uint64_t serial_ = 0;      // creation order, for the hook lists
    // Its live sequences, in start order: the sequence runner's index by owner, kept here so
    // that stopping them (a hide, a destroy, a scene unload) looks nothing up.
    mutable std::vector<SequenceState*> sequences_;
};

// The component as a behaviour, or null: a dynamic_cast without its cost.
inline Behaviour* asBehaviour(Component& component) {
    return component.isBehaviour() ? static_cast<Behaviour*>(&component) : nullptr;
}
inline const Behaviour* asBehaviour(const Component& component) {
    return component.isBehaviour() ? static_cast<const Behaviour*>(&component) : nullptr;
}

}  // namespace kestrel
