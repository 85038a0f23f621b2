#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace kestrel {

static constexpr double kClockSlack = 1e-6;

void Scheduler::schedule(Behaviour& owner, std::string_view operation, float delay, float repeat) {
    const OpInfo* op = owner.classInfo().findOp(operation);
    if (!op) {
        log_.error("cannot schedule \"" + std::string(operation) + "\" on \"" +
                   owner.gameObject().name() + "\": " + owner.classInfo().name +
                   " has no such operation");
        return;
    }
    if (op->parameter != ArgKind::None) {
        log_.error("cannot schedule \"" + std::string(operation) + "\" on \"" +
                   owner.gameObject().name() + "\": a scheduled operation takes no parameters");
        return;
    }
    calls_.push_back({Ref<Behaviour>(owner), std::string(operation), op,
                      time_.timeAsDouble() + std::max(0.0f, delay), repeat, time_.frameCount()});
}

void Scheduler::cancel(const Behaviour& owner) {
    for (Call& call : calls_)
        if (call.owner.handle() == owner.handle()) call.cancelled = true;
}

void Scheduler::cancel(const Behaviour& owner, std::string_view operation) {
    for (Call& call : calls_)
        if (call.owner.handle() == owner.handle() && call.operation == operation)
            call.cancelled = true;
}

bool Scheduler::isScheduled(const Behaviour& owner, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return !call.cancelled && call.owner.handle() == owner.handle() &&
               call.operation == operation;
    });
}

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
            continue;
        }
        const OpInfo* op = calls_[i].op;
        if (calls_[i].repeat > 0) {
            // At most one call per frame, however small the rate.
            calls_[i].due = std::max(calls_[i].due + calls_[i].repeat, now + kClockSlack * 2);
        } else {
            calls_[i].cancelled = true;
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
