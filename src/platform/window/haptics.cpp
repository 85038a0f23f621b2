/*
 * Picks the vibration backend when the subsystem is created, and limits each request before that
 * backend sees it. A call to vibrate drops or clamps the request, then reaches the backend's
 * pulse, which plays an SDL rumble or records it.
 */
#include "platform/window/haptics.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace kestrel {

namespace {

class SdlHaptics final : public Haptics {
public:
    SdlHaptics(Engine& engine, SDL_Haptic* device) : Haptics(engine), device_(device) {}
    // The device closes first, then the subsystem hold that openMotor kept for it is released.
    ~SdlHaptics() override {
        SDL_HapticClose(device_);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    bool available() const override { return true; }

protected:
    void pulse(const HapticPulse& pulse) override {
        SDL_HapticRumblePlay(device_, pulse.strength, Uint32(pulse.seconds * 1000));
    }

private:
    SDL_Haptic* device_;
};

// On success the caller owns the open device and one hold on SDL's haptic subsystem; on null
// neither is left over.
SDL_Haptic* openMotor() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0)
            return device;
        SDL_HapticClose(device);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

}  // namespace

std::unique_ptr<Haptics> Haptics::create(Engine& engine) {
    if (engine.options().devices == Devices::Real) {
        if (SDL_Haptic* device = openMotor()) return std::make_unique<SdlHaptics>(engine, device);
        engine.log().info("haptics: this device has no vibration motor");
        return std::make_unique<HeadlessHaptics>(engine, false);
    }
    return std::make_unique<HeadlessHaptics>(engine, true);
}

void Haptics::vibrate(float strength, float seconds) {
    // Written as !(x > 0) so that NaN is dropped too. Strength 3 for 5 seconds goes on as 1.0 for
    // 2.0.
    if (!available() || !(strength > 0) || !(seconds > 0)) return;
    pulse(
        {std::min(strength, 1.0f), std::min(seconds, 2.0f), engine_.time().unscaledTimeAsDouble()});
}

}  // namespace kestrel
