#pragma once
// The baseline of the message benchmarks: a plain virtual call. The class is defined in its own
// file so that the compiler can't see through the call and inline it away.

class PingTarget {
public:
    virtual ~PingTarget() = default;
    virtual void ping() = 0;
};

PingTarget* makePingTarget();
long pingsOf(PingTarget& target);
