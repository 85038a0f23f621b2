#pragma once
// The stand-in player of the vehicle range: walks on the "Horizontal" and "Vertical" axes of its
// own input timeline (a content/ file, so a headless run plays the same walk every time) and
// takes what the vehicles' projectiles send it: "Damage" from explosions, and the jet missile's
// "OnHealthCalc" report, which it only counts.

#include <string>

#include "platform/core/behaviour.h"

class RangePlayer : public kestrel::Behaviour {
public:
    float moveSpeed = 6;        // units per second at full axis
    std::string inputTimeline;  // under content/, e.g. "input/vehicle_range.json"; empty: none
    float hitPoints = 100;      // falls with damage; may go below 0, nothing dies here
    int hits = 0;               // "Damage" messages received
    int missileReports = 0;     // "OnHealthCalc" messages received

    void onCreate() override;
    void onFrame() override;
    void Damage(float amount);
    void OnHealthCalc();
    void describeState(kestrel::StateWriter& out) const override;

    static void describe(kestrel::Describe<RangePlayer>& d);
};
