#pragma once
// One numbered ad sequence of the ad manager's table: the networks it tries in rotation, the one
// it falls back on when the current one has nothing to show, and whether its first request of
// the run shows nothing. It is a record the scene sets, one per child object of the manager,
// listed in the manager's `adSequences` in the order of their numbers.

#include <string>
#include <vector>

#include "platform/core/behaviour.h"

class RunState;

class AdSequence : public kestrel::Behaviour {
public:
    // Network names (see adnetwork.h) tried in rotation.
    std::vector<std::string> adSequence;
    // Tried when the current network has nothing to show; EMPTY: no second try.
    std::string failOver = "EMPTY";
    // The first request of this sequence in the run shows nothing.
    bool skipFirst = true;

    // Position of the next network in `adSequence`.
    int Count() const { return count; }
    void setCount(int value) { count = value; }
    // Whether no request has reached this sequence yet; reading it clears it.
    bool IsFirst() {
        const bool was = isFirst;
        isFirst = false;
        return was;
    }

    static void describe(kestrel::Describe<AdSequence>& d);

private:
    int count = 0;
    bool isFirst = true;
};
