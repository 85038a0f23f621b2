/*
 * Emits particles and moves them step by step. Enabling corrects the fields and registers the
 * system with the renderer; playing and stopping only switch the emission that each simulate step
 * carries out. A step ages and moves the living, removes the expired, then emits what the rate has
 * built up. Particles are kept in world space, so moving the emitter doesn't drag along those
 * already born.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "platform/render/value_limits.h"

namespace kestrel {

void ParticleSystem::describe(Describe<ParticleSystem>& d) {
    d.field("emissionRate", &ParticleSystem::emissionRate)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("size", &ParticleSystem::size)
        .field("spread", &ParticleSystem::spread)
        .field("gravity", &ParticleSystem::gravity)
        .field("color", &ParticleSystem::color)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("duration", &ParticleSystem::duration)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop);
}

void ParticleSystem::onEnable() {
    const char* kind = "particle system";
    emissionRate = heldWithin(*this, kind, emissionRate, {"emissionRate", 0, 10000, true, 20});
    lifetime = heldWithin(*this, kind, lifetime, {"lifetime", 0, 600, false, 2});
    speed = heldWithin(*this, kind, speed, {"speed", -10000, 10000, true, 3});
    size = heldWithin(*this, kind, size, {"size", 0, 1000, false, 0.2f});
    spread = heldWithin(*this, kind, spread, {"spread", 0, 180, true, 20});
    gravity = heldWithin(*this, kind, gravity, {"gravity", -10000, 10000, true, 0});
    color = heldWithin(*this, kind, "color", color, 100);
    duration = heldWithin(*this, kind, duration, {"duration", 0, 600, true, 0});
    maxParticles = int(heldWithin(*this, kind, float(maxParticles),
                                  {"maxParticles", 1, float(kMostParticles), true, 1000}));
    renderer_ = &engine().subsystem<Renderer>();
    renderer_->add(*this);
    // On a later enable only a burst plays anew; an endless emitter keeps the state it had, so a
    // stopped one stays stopped.
    if (playOnAwake && (!started_ || duration > 0)) play();
    started_ = true;
}

void ParticleSystem::onDisable() {
    if (renderer_) renderer_->remove(*this);
    renderer_ = nullptr;
}

void ParticleSystem::play() {
    emitting_ = true;
    playedFor_ = 0;
}

void ParticleSystem::stop() {
    emitting_ = false;
    // Drops the fraction carried over, so the next play starts from nothing.
    owed_ = 0;
}

void ParticleSystem::clear() {
    particles_.clear();
}

void ParticleSystem::emit(int count) {
    Random& random = engine().random();
    const Vector3 origin = transform().position();
    const Quaternion rotation = transform().rotation();
    // Clamped again because the game may change the fields after onEnable has checked them.
    const float cone = std::clamp(spread, 0.0f, 180.0f) * 3.14159265f / 180;
    const int most = std::clamp(maxParticles, 1, kMostParticles);
    for (int i = 0; i < count && int(particles_.size()) < most; ++i) {
        // A direction within the cone about +y: uniform in angle around, and in the cosine of
        // the angle off the axis, which spreads them evenly over the cone's cap.
        float around = random.range(0.0f, 6.2831853f);
        // Spread 0 gives a cosine of 1, straight up; spread 180 reaches down to -1, the whole
        // sphere.
        float cosOff = random.range(std::cos(cone), 1.0f);
        // Rounding could bring the difference just below 0, whose root would be NaN.
        float sinOff = std::sqrt(std::max(0.0f, 1 - cosOff * cosOff));
        Vector3 local{sinOff * std::cos(around), cosOff, sinOff * std::sin(around)};
        // Speed and rotation are fixed in at birth; later changes reach new particles only.
        particles_.push_back({origin, rotation * local * speed, 0});
    }
}

void ParticleSystem::simulate(float deltaTime) {
    if (deltaTime <= 0) return;
    for (Particle& p : particles_) {
        p.age += deltaTime;
        // Velocity changes before position: with gravity 10 and a step of 0.1, a resting particle
        // gains 1 downward and falls 0.1 at once.
        p.velocity.y -= gravity * deltaTime;
        p.position += p.velocity * deltaTime;
    }
    // Done before emitting, so the dead make room under maxParticles.
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
    if (emitting_) {
        // What is owed never grows past what the system can hold, so it always converts to an
        // int; the game may have set the rate to anything since the system was enabled.
        owed_ = std::min(owed_ + std::max(emissionRate, 0.0f) * deltaTime, float(kMostParticles));
        // Written this way round to catch NaN as well, which std::min lets through.
        if (!(owed_ >= 0)) owed_ = 0;
        // At rate 20 and steps of 0.03, 0.6 is owed and none is born; the next step owes 1.2, so
        // one is born and 0.2 carries on.
        const int due = int(owed_);
        owed_ -= float(due);
        // Particles that find no room are dropped, since their debt is already paid off above.
        emit(due);
        playedFor_ += deltaTime;
        // Checked after emitting, so the step that reaches the duration still emits in full.
        if (duration > 0 && playedFor_ >= duration) stop();
    }
}

}  // namespace kestrel
