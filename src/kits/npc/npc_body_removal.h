#pragma once
// Removes a dead body: once enabled, it destroys its object `stayTime` seconds of game time
// later. The time is read while it waits, so a stay time set just after enabling still counts.
// Disabling it calls the removal off, so a living character that carries one (disabled, as the
// soldier templates have it) is never removed.

#include "platform/core/behaviour.h"

class NpcBodyRemoval : public kestrel::Behaviour {
public:
    float stayTime = 15;  // seconds of game time

    void setStayTime(float seconds) { stayTime = seconds; }
    // Game time at which the object goes; negative while not counting.
    float removalTime() const { return started_ < 0 ? -1 : started_ + stayTime; }

    void onEnable() override;
    void onDisable() override;

    static void describe(kestrel::Describe<NpcBodyRemoval>& d);

private:
    kestrel::Sequence removeLater();
    kestrel::SequenceId waiting_ = 0;
    float started_ = -1;
};
