#pragma once
// The device's vibration motor, for a short buzz when the player is hit. Backends: SDL's haptic
// device (a phone's vibrator, a game pad's rumble) and the headless one, which buzzes nothing and
// records every pulse asked of it. Engine::subsystem<Haptics>() makes the one EngineOptions::
// devices asks for; a device run with no motor gets a headless one that says it has none, so the
// game can leave the setting out.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/subsystem.h"

namespace kestrel {

class Engine;

// One buzz: how hard (0..1) and for how long, and when it was asked for (unscaled seconds).
struct HapticPulse {
    float strength = 0;
    float seconds = 0;
    double at = 0;
};

class Haptics : public Subsystem {
public:
    static std::unique_ptr<Haptics> create(Engine& engine);

    std::string_view name() const override { return "haptics"; }
    // Whether there is a motor to buzz.
    virtual bool available() const = 0;
    // [Limits: strength 0..1, seconds 0..2] a buzz; nothing without a motor.
    void vibrate(float strength, float seconds);

protected:
    explicit Haptics(Engine& engine) : engine_(engine) {}
    virtual void pulse(const HapticPulse& pulse) = 0;

private:
    Engine& engine_;
};

class HeadlessHaptics final : public Haptics {
public:
    // `hasMotor`: whether it stands in for a device that has one (tests) or for none.
    HeadlessHaptics(Engine& engine, bool hasMotor) : Haptics(engine), hasMotor_(hasMotor) {}
    bool available() const override { return hasMotor_; }
    // Every pulse asked for while it had a motor, oldest first.
    const std::vector<HapticPulse>& pulses() const { return pulses_; }

protected:
    void pulse(const HapticPulse& pulse) override { pulses_.push_back(pulse); }

private:
    bool hasMotor_;
    std::vector<HapticPulse> pulses_;
};

}  // namespace kestrel
