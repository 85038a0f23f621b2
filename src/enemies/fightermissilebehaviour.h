#pragma once
// The jet's missile looks ahead along its flight line and reports its first hit, once, by the
// message "OnHealthCalc" to the object hit. It does not move the missile: the template's other
// components do.

#include "platform/core/behaviour.h"

class FighterMissileBehaviour : public kestrel::Behaviour {
public:
    static constexpr float kLookAheadSpeed = 8000;  // ray length per second of frame time
    // The ray on a frame of time 0 (the game running but the frame taking none): 0.8 in single
    // precision as the game has always had it.
    static constexpr float kStillLookAhead = 0.79999995f;

    bool calcFlag = false;  // the hit has been reported

    void onFrame() override;

    static void describe(kestrel::Describe<FighterMissileBehaviour>& d);
};
