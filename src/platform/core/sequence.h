#pragma once
// Timed sequences: C++20 coroutines that wait in game time, for frames or for a condition.
//
//     Sequence weaponselector::selectWeapon(int index) {
//         sendMessage(...);
//         co_await wait(0.5f);     // game seconds: never resumes while the time scale is 0
//         ...
//     }
//     startSequence(selectWeapon(3));
//
// A sequence belongs to the behaviour that started it and ends when that behaviour's object is
// hidden or destroyed. Waits resume at the frame's resumption point after the per-frame hooks,
// never in the frame that issued them; endOfFrame() resumes after the GUI pass of this frame.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/handle.h"

namespace kestrel {

class Behaviour;
class GameObject;
class Time;
class Log;
struct SequenceState;

using SequenceId = uint64_t;  // 0 is "no sequence"

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        SequenceState* state = nullptr;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    // Hands the coroutine to its runner.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle handle_;
};

enum class WakeKind { NextFrame, GameTime, RealTime, EndOfFrame, Until };

struct SequenceState {
    SequenceId id = 0;
    Sequence::Handle handle;
    Behaviour* owner = nullptr;
    WakeKind wake = WakeKind::NextFrame;
    double target = 0;      // game or real seconds, for timed waits
    long issuedFrame = -1;  // a wait never resumes in the frame that issued it
    std::function<bool()> until;
    bool running = false;
    bool stopped = false;
};

namespace detail {
// The runner that awaiters report to; set while a sequence runs.
struct WaitContext {
    double gameTime;
    double realTime;
    long frame;
};
const WaitContext& waitContext();
}  // namespace detail

struct WaitAwaiter {
    WakeKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle);
    void await_resume() const noexcept {}
};

// N game seconds (scaled time). N <= 0 waits for the next frame.
inline WaitAwaiter wait(float seconds) {
    return {WakeKind::GameTime, seconds, {}};
}
// N real seconds, unaffected by the time scale.
inline WaitAwaiter waitRealtime(float seconds) {
    return {WakeKind::RealTime, seconds, {}};
}
inline WaitAwaiter nextFrame() {
    return {WakeKind::NextFrame, 0, {}};
}
// After every hook and the GUI pass of the current frame.
inline WaitAwaiter endOfFrame() {
    return {WakeKind::EndOfFrame, 0, {}};
}
// Each frame at the resumption point until the predicate holds (checked from the next frame on).
inline WaitAwaiter until(std::function<bool()> predicate) {
    return {WakeKind::Until, 0, std::move(predicate)};
}

// Owns and resumes every running sequence. Engine-internal.
//
// Sequences resume in the order they were started. Each behaviour also lists its own sequences
// (Behaviour::sequences_), so stopping the sequences of one behaviour or object (a hide, a
// destroy, a scene unload of thousands of objects) costs only that owner's entries, never a scan
// of all of them nor a lookup; the list keeps its memory, so a sequence that restarts itself each
// time allocates nothing for it.
class SequenceRunner {
public:
    SequenceRunner(Time& time, Log& log) : time_(time), log_(log) {}
    ~SequenceRunner();

    SequenceId start(Behaviour& owner, Sequence sequence);
    void stop(SequenceId id);
    void stopAllOf(const Behaviour& owner);
    void stopAllOn(const GameObject& object);
    // Frame resumption point: next-frame, timed and condition waits.
    void resumeFrameWaits();
    void resumeEndOfFrame();
    size_t runningCount() const;
    bool isRunning(SequenceId id) const;

private:
    void resume(SequenceState& state);
    // Marks a sequence stopped and frees its coroutine unless it is the one running now (that
    // one is freed once it suspends). `unindex` also takes it out of its owner's list.
    void retire(SequenceState& state, bool unindex);
    SequenceState* findState(SequenceId id) const;
    // Drops stopped entries once they are half of the list, so stops cost O(1) amortised.
    void compactIfWorthIt();
    void compact();
    detail::WaitContext context() const;

    Time& time_;
    Log& log_;
    std::vector<std::unique_ptr<SequenceState>> states_;  // start order, so ids rise
    size_t stoppedCount_ = 0;                             // stopped entries still in states_
    SequenceId nextId_ = 1;
    int depth_ = 0;  // nesting of resumes; compaction waits until the outermost returns
};

}  // namespace kestrel
