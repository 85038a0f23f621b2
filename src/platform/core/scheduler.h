#pragma once
// Operations scheduled by name ("ResetDone" in 10 s) and destroys with a delay, both in game
// time: they hold while the time scale is 0 and fire at the frame's resumption point, at most
// once per frame per schedule. Hiding an object does not cancel them; destroying it does.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // The objects and components whose delayed destroy is due (no allocation when none is).
    std::vector<Handle> takeDueDestroys();
    // Operations scheduled and not yet cancelled or fired (one-shots) by all behaviours.
    size_t pendingCount() const;

private:
    struct Call {
        uint64_t id;           // rises with each schedule, so calls_ stays sorted by it
        Ref<Behaviour> owner;  // reads none once the behaviour is gone
        const OpInfo* op;      // names the operation too
        double due;
        float repeat;  // <= 0: one-shot
        long issuedFrame;
        bool cancelled = false;
    };
    static constexpr size_t kNoCall = size_t(-1);
    size_t findCall(uint64_t id) const;  // index in calls_, or kNoCall
    void dropFromOwner(const Call& call);
    struct LateDestroy {
        Handle target;
        double due;
    };
    Time& time_;
    Log& log_;
    std::vector<Call> calls_;  // schedule order; fired ones leave at the end of the pass
    // Live call ids per owner, so a cancel or a destroy touches only that owner's calls. An entry
    // lives until cancel(owner), which every destroy of a behaviour makes, so a behaviour that
    // schedules itself again and again allocates no new entry.
    std::unordered_map<Handle, std::vector<uint64_t>, HandleHash> byOwner_;
    uint64_t nextId_ = 1;
    std::vector<LateDestroy> destroys_;
};

}  // namespace kestrel
