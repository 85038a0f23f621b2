/*
 * Keeps a queue of named operations and a list of delayed destroys, both compared with game time.
 * schedule checks the operation and appends a call; fireDueCalls runs the due ones, and
 * takeDueDestroys hands due targets to its caller. Cancelling only marks a call, and marked calls
 * are removed after the firing loop, so indices stay valid while an operation schedules or
 * cancels. Ids rise and removal keeps the order, which lets findCall search calls_ by halves.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace kestrel {

// Makes a call due slightly early, so rounding in the summed time can't push it back a frame: due
// 10.0 fires at 9.9999995.
static constexpr double kClockSlack = 1e-6;

void Scheduler::schedule(Behaviour& owner, std::string_view operation, float delay, float repeat) {
    const OpInfo* op = owner.classInfo().findOp(operation);
    if (!op) {
        log_.error("cannot schedule \"" + std::string(operation) + "\" on \"" +
                   owner.gameObject().name() + "\": " + owner.classInfo().name +
                   " has no such operation");
        return;
    }
    // fireDueCalls passes an empty Arg, so an operation that needs a parameter can't be scheduled.
    if (op->parameter != ArgKind::None) {
        log_.error("cannot schedule \"" + std::string(operation) + "\" on \"" +
                   owner.gameObject().name() + "\": a scheduled operation takes no parameters");
        return;
    }
    const uint64_t id = nextId_++;
    calls_.push_back({id, Ref<Behaviour>(owner), op, time_.timeAsDouble() + std::max(0.0f, delay),
                      repeat, time_.frameCount()});
    byOwner_[owner.handle()].push_back(id);
}

size_t Scheduler::findCall(uint64_t id) const {
    auto at = std::lower_bound(calls_.begin(), calls_.end(), id,
                               [](const Call& call, uint64_t wanted) { return call.id < wanted; });
    return at != calls_.end() && at->id == id ? size_t(at - calls_.begin()) : kNoCall;
}

void Scheduler::dropFromOwner(const Call& call) {
    auto owned = byOwner_.find(call.owner.handle());
    if (owned != byOwner_.end()) std::erase(owned->second, call.id);
}

void Scheduler::cancel(const Behaviour& owner) {
    auto owned = byOwner_.find(owner.handle());
    if (owned == byOwner_.end()) return;
    for (uint64_t id : owned->second)
        if (size_t at = findCall(id); at != kNoCall) calls_[at].cancelled = true;
    byOwner_.erase(owned);
}

void Scheduler::cancel(const Behaviour& owner, std::string_view operation) {
    auto owned = byOwner_.find(owner.handle());
    if (owned == byOwner_.end()) return;
    // Drops the matching ids but keeps the owner's entry, even when it becomes empty.
    std::erase_if(owned->second, [&](uint64_t id) {
        size_t at = findCall(id);
        if (at == kNoCall || calls_[at].op->name != operation) return false;
        calls_[at].cancelled = true;
        return true;
    });
}

bool Scheduler::isScheduled(const Behaviour& owner, std::string_view operation) const {
    auto owned = byOwner_.find(owner.handle());
    if (owned == byOwner_.end()) return false;
    return std::any_of(owned->second.begin(), owned->second.end(), [&](uint64_t id) {
        size_t at = findCall(id);
        return at != kNoCall && !calls_[at].cancelled && calls_[at].op->name == operation;
    });
}

size_t Scheduler::pendingCount() const {
    return size_t(std::count_if(calls_.begin(), calls_.end(),
                                [](const Call& call) { return !call.cancelled; }));
}

// Entries are not merged: asking twice for one target yields its handle twice.
void Scheduler::destroyLater(Object& target, float delay) {
    destroys_.push_back({target.handle(), time_.timeAsDouble() + std::max(0.0f, delay)});
}

void Scheduler::fireDueCalls() {
    const double now = time_.timeAsDouble();
    const long frame = time_.frameCount();
    // Calls scheduled by the operations fired here wait for a later frame.
    for (size_t i = 0, n = calls_.size(); i < n; ++i) {
        // Never in the frame that scheduled it, even with no delay.
        if (calls_[i].cancelled || calls_[i].issuedFrame >= frame) continue;
        if (calls_[i].due > now + kClockSlack) continue;
        Behaviour* owner = calls_[i].owner.get();
        if (!owner) {
            calls_[i].cancelled = true;
            dropFromOwner(calls_[i]);
            continue;
        }
        const OpInfo* op = calls_[i].op;
        // Adding to due and not to now avoids drift: due 5.0 with repeat 1 gives 6.0 even if fired
        // at 5.02. With repeat 0.001 the second term wins, and twice the slack keeps the call from
        // being due again while time stands still.
        if (calls_[i].repeat > 0) {
            // At most one call per frame, however small the rate.
            calls_[i].due = std::max(calls_[i].due + calls_[i].repeat, now + kClockSlack * 2);
        } else {
            // Retired before the call, so the operation sees itself as unscheduled and may
            // schedule itself anew.
            calls_[i].cancelled = true;
            dropFromOwner(calls_[i]);
        }
        op->call(*owner, Arg{});  // may push to calls_: index access only from here on
    }
    std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
}

std::vector<Handle> Scheduler::takeDueDestroys() {
    const double now = time_.timeAsDouble();
    std::vector<Handle> due;
    std::erase_if(destroys_, [&](const LateDestroy& late) {
        if (late.due > now + kClockSlack) return false;
        due.push_back(late.target);
        return true;
    });
    return due;
}

}  // namespace kestrel
