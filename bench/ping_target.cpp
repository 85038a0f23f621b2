/*
 * Makes heap-allocated ping counters and reads them back; pingsOf's static_cast requires a target
 * from makePingTarget.
 */
#include "bench/ping_target.h"

namespace {
class Counting final : public PingTarget {
public:
    void ping() override { ++pings; }
    long pings = 0;
};
}  // namespace

PingTarget* makePingTarget() {
    return new Counting();
}
long pingsOf(PingTarget& target) {
    return static_cast<Counting&>(target).pings;
}
