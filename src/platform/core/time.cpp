#include "platform/core/time.h"

#include <algorithm>
#include <cmath>

namespace kestrel {

// Frame time in doubles sums 1/60 steps to 0.49999999..., not 0.5; a wait of 0.5 s issued on a
// frame must still end 30 frames later, so clock comparisons allow this much slack.
static constexpr double kClockSlack = 1e-6;

void Time::setTimeScale(float scale) {
    if (scale < 0 || std::isnan(scale)) return;
    scale_ = scale;
}

void Time::setFixedDeltaTime(float seconds) {
    if (seconds > 0) fixedDelta_ = seconds;
    maxDelta_ = std::max(maxDelta_, fixedDelta_);
}

void Time::setMaximumDeltaTime(float seconds) {
    maxDelta_ = std::max(seconds, fixedDelta_);
}

int Time::beginFrame(double realDelta) {
    ++frame_;
    // The first frame's delta is one fixed step, as engines of this kind report it.
    double real = frame_ == 1 ? fixedDelta_ : std::max(0.0, realDelta);
    unscaledDelta_ = float(real);
    unscaledTime_ += real;
    delta_ = scale_ == 0 ? 0.0f : std::min(float(real * scale_), maxDelta_);
    time_ += delta_;
    int steps = 0;
    while (fixedTime_ + steps * double(fixedDelta_) + fixedDelta_ <= time_ + kClockSlack)
        ++steps;
    return steps;
}

void Time::beginFixedStep() {
    fixedTime_ += fixedDelta_;
    inFixedStep_ = true;
}

}  // namespace kestrel
