#include "mission/timer.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "state/gamemanager.h"
#include "state/unset_fields.h"

void timer::describe(kestrel::Describe<timer>& d) {
    d.field("timerLabel", &timer::timerLabel);
}

void timer::onCreate() {
    reportUnsetFields(*this, "timer", {{"timerLabel", bool(timerLabel)}});
}

void timer::onStart() {
    time = GameManager::_TimeValues;
}

void timer::onFrame() {
    // Tested before this frame's time is taken off: a limit of 0 is up in the first frame.
    if (time <= 0) GameManager::timer = true;
    time -= engine().time().deltaTime();
    minutes = std::floor(time / 60);
    seconds = std::fmod(time, 60.0f);  // keeps the sign of the time
    // Both rounded, halves away from zero: with 59.6 s left the label reads "0:60".
    if (kestrel::Text* label = timerLabel.get())
        label->text = kestrel::formatPattern("{0:0}:{1:00}", {minutes, seconds});
}
