#pragma once
// Operations scheduled by name ("ResetDone" in 10 s) and destroys with a delay, both in game
// time: they hold while the time scale is 0 and fire at the frame's resumption point, at most
// once per frame per schedule. Hiding an object does not cancel them; destroying it does.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"

namespace kestrel {

class Behaviour;
class GameObject;
class Component;
class Time;
class Log;
struct OpInfo;

class Scheduler {
public:
    Scheduler(Time& time, Log& log) : time_(time), log_(log) {}

    void schedule(Behaviour& owner, std::string_view operation, float delay, float repeat);
    void cancel(const Behaviour& owner);
    void cancel(const Behaviour& owner, std::string_view operation);
    bool isScheduled(const Behaviour& owner, std::string_view operation) const;

    void destroyLater(Object& target, float delay);

    // Calls every operation that is due (resumption point of the frame).
    void fireDueCalls();
    // The objects and components whose delayed destroy is due.
    std::vector<Handle> takeDueDestroys();
    size_t pendingCount() const { return calls_.size(); }

private:
    struct Call {
        Ref<Behaviour> owner;  // reads none once the behaviour is gone
        std::string operation;
        const OpInfo* op;
        double due;
        float repeat;  // <= 0: one-shot
        long issuedFrame;
        bool cancelled = false;
    };
    struct LateDestroy {
        Handle target;
        double due;
    };
    Time& time_;
    Log& log_;
    std::vector<Call> calls_;
    std::vector<LateDestroy> destroys_;
};

}  // namespace kestrel
