/*
 * Runs coroutines as sequences that wait for frames, clocks or conditions. start() lists a
 * coroutine and runs it to its first wait; each co_await records in the sequence's state what it
 * waits for, and the two resume passes continue those that are due. Stopping marks an entry and
 * frees its coroutine, while the entry itself is dropped later by compaction, which depth_ holds
 * off during a pass or a nested resume.
 */
#include "platform/core/sequence.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace kestrel {

// Ending the process here means no exception can unwind through resume(), which would leave
// depth_, the running flag and the wait context unrestored.
void Sequence::promise_type::unhandled_exception() {
    std::fputs("kestrel: an exception escaped a timed sequence; sequences must not throw\n",
               stderr);
    std::terminate();
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    // Without this test a self-move would free the frame that the sequence still holds.
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

namespace detail {
namespace {
thread_local WaitContext currentContext{};
}
const WaitContext& waitContext() {
    return currentContext;
}
}  // namespace detail

void WaitAwaiter::await_suspend(Sequence::Handle handle) {
    SequenceState& state = *handle.promise().state;
    const detail::WaitContext& now = detail::waitContext();
    state.wake = kind;
    state.issuedFrame = now.frame;
    state.until = std::move(predicate);
    if (kind == WakeKind::GameTime) {
        // wait(0) at game time 2.0 becomes a next-frame wait and its target of 2.0 is ignored;
        // wait(0.5f) gives a target of 2.5.
        if (seconds <= 0) state.wake = WakeKind::NextFrame;
        state.target = now.gameTime + seconds;
    } else if (kind == WakeKind::RealTime) {
        if (seconds <= 0) state.wake = WakeKind::NextFrame;
        state.target = now.realTime + seconds;
    }
}

SequenceRunner::~SequenceRunner() {
    for (auto& state : states_)
        if (state->handle) state->handle.destroy();
}

detail::WaitContext SequenceRunner::context() const {
    return {time_.timeAsDouble(), time_.unscaledTimeAsDouble(), time_.frameCount()};
}

SequenceId SequenceRunner::start(Behaviour& owner, Sequence sequence) {
    Sequence::Handle handle = sequence.release();
    if (!handle) return 0;
    auto state = std::make_unique<SequenceState>();
    state->id = nextId_++;
    state->handle = handle;
    state->owner = &owner;
    // Must precede the first resume: a co_await finds its state through this pointer.
    handle.promise().state = state.get();
    SequenceState& started = *state;
    states_.push_back(std::move(state));
    owner.sequences_.push_back(&started);
    // Read before resuming: a sequence that finishes without waiting is retired in resume(), and
    // compaction may then free its state.
    SequenceId id = started.id;
    resume(started);  // runs up to its first wait, as the caller expects
    return id;
}

void SequenceRunner::resume(SequenceState& state) {
    // A sequence may start another from its body, so the outer one's context is put back
    // afterwards for its next wait.
    detail::WaitContext saved = detail::currentContext;
    detail::currentContext = context();
    ++depth_;
    state.running = true;
    state.handle.resume();
    state.running = false;
    --depth_;
    detail::currentContext = saved;
    if (state.handle.done()) retire(state, true);
    // True when the sequence was stopped during its own run: retire() left the frame alone because
    // it was still executing.
    if (state.stopped && state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
    compactIfWorthIt();
}

void SequenceRunner::retire(SequenceState& state, bool unindex) {
    if (state.stopped) return;
    state.stopped = true;
    ++stoppedCount_;
    if (unindex) std::erase(state.owner->sequences_, &state);
    // A sequence that stops itself (hides its own object) is destroyed once it suspends.
    if (!state.running && state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
}

SequenceState* SequenceRunner::findState(SequenceId id) const {
    // Binary search works because ids rise in start order and compaction keeps that order. Stopped
    // entries not yet dropped are found too.
    auto at =
        std::lower_bound(states_.begin(), states_.end(), id,
                         [](const auto& state, SequenceId wanted) { return state->id < wanted; });
    return at != states_.end() && (*at)->id == id ? at->get() : nullptr;
}

void SequenceRunner::stop(SequenceId id) {
    if (SequenceState* state = findState(id)) retire(*state, true);
    compactIfWorthIt();
}

void SequenceRunner::stopAllOf(const Behaviour& owner) {
    std::vector<SequenceState*>& owned = owner.sequences_;
    if (owned.empty()) return;
    // Freeing a sequence's frame runs its locals' destructors, which might start another on the
    // same owner: that one is added after these and stays.
    const size_t stopping = owned.size();
    // The owner's list keeps its entries during the loop, so the indexes hold; they go in one
    // erase below.
    for (size_t i = 0; i < stopping; ++i)
        retire(*owned[i], false);
    owned.erase(owned.begin(), owned.begin() + std::ptrdiff_t(stopping));
    compactIfWorthIt();
}

void SequenceRunner::stopAllOn(const GameObject& object) {
    for (const auto& component : object.components())
        if (auto* behaviour = asBehaviour(*component)) stopAllOf(*behaviour);
}

void SequenceRunner::resumeFrameWaits() {
    const long frame = time_.frameCount();
    const double gameTime = time_.timeAsDouble(), realTime = time_.unscaledTimeAsDouble();
    constexpr double kSlack = 1e-6;  // 30 frames of 1/60 s must end a 0.5 s wait
    ++depth_;
    // Sequences started during this pass wait for a later frame, so iterate the ones present now.
    for (size_t i = 0, n = states_.size(); i < n; ++i) {
        // A resumed sequence may start others and make states_ reallocate; this reference survives
        // because each state is its own heap object.
        SequenceState& state = *states_[i];
        if (state.stopped || state.running || state.issuedFrame >= frame) continue;
        bool due = false;
        switch (state.wake) {
            case WakeKind::NextFrame:
                due = true;
                break;
            case WakeKind::GameTime:
                due = gameTime + kSlack >= state.target;
                break;
            case WakeKind::RealTime:
                due = realTime + kSlack >= state.target;
                break;
            case WakeKind::Until:
                due = state.until && state.until();
                break;
            case WakeKind::EndOfFrame:
                break;
        }
        if (due) resume(state);
    }
    --depth_;
    compact();
}

void SequenceRunner::resumeEndOfFrame() {
    ++depth_;
    for (size_t i = 0, n = states_.size(); i < n; ++i) {
        SequenceState& state = *states_[i];
        // There is no issuedFrame test, so a wait issued earlier in this frame ends now. One
        // issued during the pass is left for the next pass, as each index is visited once.
        if (state.stopped || state.running || state.wake != WakeKind::EndOfFrame) continue;
        resume(state);
    }
    --depth_;
    compact();
}

void SequenceRunner::compactIfWorthIt() {
    // With 8 entries, 4 stopped ones stay and a fifth triggers the sweep.
    if (depth_ == 0 && stoppedCount_ * 2 > states_.size()) compact();
}

void SequenceRunner::compact() {
    // A stopped sequence that is still running stays, since resume() uses its state after it
    // suspends; the recount covers such entries.
    std::erase_if(
        states_, [](const std::unique_ptr<SequenceState>& s) { return s->stopped && !s->running; });
    stoppedCount_ = 0;
    for (const auto& state : states_)
        stoppedCount_ += state->stopped;
}

size_t SequenceRunner::runningCount() const {
    return states_.size() - stoppedCount_;
}

bool SequenceRunner::isRunning(SequenceId id) const {
    SequenceState* state = findState(id);
    return state && !state->stopped;
}

}  // namespace kestrel
