#pragma once
// Stores the mission's index in the profile key "Levelnumber" when the mission's enemy group
// wakes, so that the scripts and rules that test the key ("Levelnumber" 9: the gun hint;
// 47: the bomb rule) see the mission being played. The 48-mission grid stores no number of
// its own.

#include "platform/core/behaviour.h"

class MissionNumber : public kestrel::Behaviour {
public:
    int number = 0;

    void onEnable() override;
    static void describe(kestrel::Describe<MissionNumber>& d);
};
