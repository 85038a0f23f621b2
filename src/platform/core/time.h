#pragma once
// Game time. Every value is scaled by the time scale except the unscaled ones and the fixed step.
// At time scale 0 the frame delta is exactly 0: no physics steps run, game-second waits and
// scheduled operations hold, while per-frame and GUI hooks keep running.

namespace kestrel {

class Time {
public:
    static constexpr float kDefaultFixedStep = 0.02f;        // 50 physics steps per game second
    static constexpr float kDefaultMaximumDelta = 1.0f / 3;  // bounds catch-up to ~16 steps

    // Game time at the start of the current frame; inside physics hooks, the fixed-step clock.
    float time() const { return float(inFixedStep_ ? fixedTime_ : time_); }
    double timeAsDouble() const { return inFixedStep_ ? fixedTime_ : time_; }
    // Scaled frame delta in seconds (the fixed step inside physics hooks).
    float deltaTime() const { return inFixedStep_ ? fixedDelta_ : delta_; }
    float unscaledTime() const { return float(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    // Game time since the last single-mode scene load finished (scaled).
    float timeSinceLevelLoad() const { return float(timeAsDouble() - levelLoadTime_); }
    long frameCount() const { return frame_; }

    float timeScale() const { return scale_; }
    // Negative scales are ignored. The current frame keeps its delta; the new scale applies from
    // the next frame on.
    void setTimeScale(float scale);
    float fixedDeltaTime() const { return fixedDelta_; }
    void setFixedDeltaTime(float seconds);  // [Limits: > 0]
    float maximumDeltaTime() const { return maxDelta_; }
    void setMaximumDeltaTime(float seconds);  // never below the fixed step

    // ---- engine side
    // Starts a frame of `realDelta` real seconds; returns the physics steps due this frame.
    int beginFrame(double realDelta);
    void beginFixedStep();  // advances the fixed clock by one step
    void endFixedStep() { inFixedStep_ = false; }
    void markLevelLoaded() { levelLoadTime_ = time_; }

private:
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, levelLoadTime_ = 0;
    float delta_ = 0, unscaledDelta_ = 0;
    float scale_ = 1;
    float fixedDelta_ = kDefaultFixedStep, maxDelta_ = kDefaultMaximumDelta;
    long frame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace kestrel
