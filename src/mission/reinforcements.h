#pragma once
// Reinforcements of a mission's enemy group: each waits for the kill counter to reach its number
// and then brings in a group that stood inactive inside the mission's group.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

// Brings its reinforcements in at the second kill, and back again every frame the count holds.
class Level7Enemies : public kestrel::Behaviour {
public:
    std::vector<kestrel::Ref<kestrel::GameObject>> EnemeiesKil;

    void onFrame() override;
    static void describe(kestrel::Describe<Level7Enemies>& d);
};

// Releases its group once, at the fourth kill.
class level8Control : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> Enemies;

    void onFrame() override;
    static void describe(kestrel::Describe<level8Control>& d);

private:
    bool kill = true;  // the group has not been released yet
};

// Brings its second group in at the fourth kill.
class Level9EnableScripts : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> Group2;

    void onFrame() override;
    static void describe(kestrel::Describe<Level9EnableScripts>& d);
};

// Brings its second group in at the fifth kill, and once shows a hint toward a better gun to a
// player of the tenth mission who fires with five down.
class level10Enemies : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> KnifeGunPenal;
    kestrel::Ref<kestrel::GameObject> Switchbutn;
    kestrel::Ref<kestrel::GameObject> Group2;

    void onFrame() override;
    // Bound to the hint panel's close control.
    void hidpenal();
    static void describe(kestrel::Describe<level10Enemies>& d);

private:
    bool hidepenal = true;  // the hint has not been shown yet
};
