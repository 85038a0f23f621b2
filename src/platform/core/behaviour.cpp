/*
 * Turns changes of a behaviour's flag and of its object's state into enable and disable hooks, a
 * queued start and places in the engine's hook lists. Such a change goes through
 * refreshEnabledState, which has refreshDispatch update the lists before the hook itself runs.
 * Sequence and schedule calls are handed on to the engine's runners.
 */
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace kestrel {

Behaviour::~Behaviour() = default;

void Behaviour::onPhysicsStep() {
    hookUnused(frame_hook::kPhysicsStep);
}
void Behaviour::onFrame() {
    hookUnused(frame_hook::kFrame);
}
void Behaviour::onLateFrame() {
    hookUnused(frame_hook::kLateFrame);
}
void Behaviour::onGui() {
    hookUnused(frame_hook::kGui);
}

void Behaviour::hookUnused(uint8_t hook) {
    // The bit belongs to the instance, not the class, so each behaviour finds out for itself on
    // its first such call.
    hooksUnused_ |= uint8_t(1u << hook);
    refreshDispatch();
}

void Behaviour::refreshDispatch() {
    const bool called = enabledState_ && started_ && !isDestroying();
    // Zero until onStart has run keeps the frame hooks from coming before it; flushPendingStarts
    // refreshes again right after onStart.
    const uint8_t wanted = called ? uint8_t(frame_hook::kAll & ~hooksUnused_) : uint8_t(0);
    if (wanted != hooksListed_) engine().relist(*this, wanted);
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (created_) refreshEnabledState();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabledState_;
}

void Behaviour::refreshEnabledState() {
    const GameObject& object = gameObject();
    bool should =
        enabled_ && created_ && object.awake_ && object.activeInHierarchy() && !isDestroying();
    if (should == enabledState_) return;
    // Stored before any hook runs, so a hook that calls setEnabled re-enters here with the current
    // state instead of repeating itself.
    enabledState_ = should;
    refreshDispatch();
    if (should) {
        onEnable();
        // onEnable may have disabled the behaviour again, so the state is read afresh;
        // startQueued_ prevents a second queue entry.
        if (!started_ && !startQueued_ && enabledState_) engine().queueStart(*this);
    } else {
        onDisable();
    }
}

SequenceId Behaviour::startSequence(Sequence sequence) {
    if (!gameObject().activeInHierarchy()) {
        engine().log().error("sequence on \"" + gameObject().name() +
                             "\" couldn't be started because the game object is inactive");
        return 0;
    }
    return engine().sequences().start(*this, std::move(sequence));
}

void Behaviour::stopSequence(SequenceId id) {
    engine().sequences().stop(id);
}
void Behaviour::stopAllSequences() {
    engine().sequences().stopAllOf(*this);
}

void Behaviour::schedule(std::string_view operation, float delaySeconds) {
    engine().scheduler().schedule(*this, operation, delaySeconds, 0);
}

void Behaviour::scheduleRepeating(std::string_view operation, float delaySeconds,
                                  float repeatSeconds) {
    engine().scheduler().schedule(*this, operation, delaySeconds, repeatSeconds);
}

void Behaviour::cancelScheduled() {
    engine().scheduler().cancel(*this);
}
void Behaviour::cancelScheduled(std::string_view operation) {
    engine().scheduler().cancel(*this, operation);
}
bool Behaviour::isScheduled(std::string_view operation) const {
    return engine().scheduler().isScheduled(*this, operation);
}

}  // namespace kestrel
