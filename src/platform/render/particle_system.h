#pragma once
// A particle emitter: particles leave its position along its up (+y) within a cone, move at a
// speed, fall with gravity and die after their lifetime; they are drawn as soft round
// camera-facing billboards of one size and colour. The renderer moves them each frame by the
// scaled delta (they freeze at time scale 0), before the late frame hooks.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"

namespace kestrel {

class Renderer;

class ParticleSystem final : public Behaviour {
public:
    // Held to their limits as the system is enabled, with a line for each value out of them:
    // a phone draws a few thousand soft particles a frame, not millions.
    float emissionRate = 20;        // [Limits: 0..10000] particles per second while emitting
    float lifetime = 2;             // [Limits: 0 (left out)..600] seconds
    float speed = 3;                // [Limits: -10000..10000] units per second at birth
    float size = 0.2f;              // [Limits: 0 (left out)..1000] width of a billboard
    float spread = 20;              // [Limits: 0..180] half-angle of the cone, degrees
    float gravity = 0;              // [Limits: -10000..10000] units per second squared, downward
    Color color{1, 0.8f, 0.3f, 1};  // [Limits: 0..100 each]
    static constexpr int kMostParticles = 10000;
    int maxParticles = 1000;  // [Limits: 1..kMostParticles]
    bool playOnAwake = true;
    // Seconds it emits once played, then stops by itself (a burst); 0: until stopped. A burst
    // that plays on awake plays anew each time its object is shown, as an effect shown again
    // is expected to run again.
    float duration = 0;  // [Limits: 0..600]

    void play();
    void stop();  // no new particles; the alive ones live out their lifetime
    bool isEmitting() const { return emitting_; }
    // Adds `count` particles at once (up to maxParticles), whether emitting or not.
    void emit(int count);
    void clear();
    int aliveCount() const { return int(particles_.size()); }

    struct Particle {
        Vector3 position, velocity;
        float age;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    // The renderer's step.
    void simulate(float deltaTime);

    static void describe(Describe<ParticleSystem>& d);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Renderer* renderer_ = nullptr;
    std::vector<Particle> particles_;
    float owed_ = 0;  // fractional particles carried to the next frame
    bool emitting_ = false;
    bool started_ = false;
    float playedFor_ = 0;  // seconds emitted since the last play
};

}  // namespace kestrel
