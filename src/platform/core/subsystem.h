#pragma once
// A subsystem: a world or device the engine runs at fixed points of the frame (physics,
// navigation, animation, audio, rendering, the GUI). The engine knows subsystems only through
// this interface, so adding Bullet, Detour, GL or OpenAL adds a subsystem and leaves Engine alone.
//
// A module makes its subsystem on first use through Engine::subsystem<T>(), which calls
//     static std::unique_ptr<T> T::create(Engine&);
// and that function picks the backend from EngineOptions::devices (headless or device).
// Components join their world when they become active and leave it when they stop being so
// (Component::onActiveChanged), so no subsystem ever scans the scene.
//
// Phases, in the order of one frame (see Engine::runFrame):
//   per fixed step:  onPhysicsStep hooks, beforePhysicsStep, physicsStep, afterPhysicsStep
//   beforeFrameHooks after the physics steps, before any onFrame of the frame
//   afterFrameHooks  after every onFrame of the frame
//   animate          the animation step, before the late frame hooks
//   render           after the late frame hooks
//   beginGui, endGui around the one onGui pass of the frame
//   endOfFrame       after the sequences waiting for the end of the frame
// Subsystems run in ascending order(); subsystem_table.h gives every platform subsystem its own
// number, so no phase depends on which subsystem was made first.

#include <string_view>

namespace kestrel {

class Scene;
class StateWriter;
class Transform;

class Subsystem {
public:
    virtual ~Subsystem() = default;

    // Short name for log lines ("physics", "audio").
    virtual std::string_view name() const = 0;
    // Lower runs first in each phase: the platform's numbers are in subsystem_table.h; a
    // subsystem of a test or of the game that does not say runs after all of them.
    virtual int order() const { return 1000; }
    // Writes the world's scene-wide visible state (the fog, the listener's volume), for the
    // runner's dump; nothing by default.
    virtual void describeState(StateWriter& /*out*/) const {}

    // Each fixed step, after the behaviours' onPhysicsStep hooks: take up what the hooks moved.
    virtual void beforePhysicsStep() {}
    // The simulation advances by `step` seconds of game time (the fixed step).
    virtual void physicsStep(float /*step*/) {}
    // After the simulation: write results back and deliver events (triggers, then contacts).
    virtual void afterPhysicsStep() {}
    // Once a frame, after the physics steps and before the onFrame pass (input is read here).
    virtual void beforeFrameHooks() {}
    // After the onFrame pass; `deltaTime` is the frame's scaled delta (0 at time scale 0).
    virtual void afterFrameHooks(float /*deltaTime*/) {}
    virtual void animate(float /*deltaTime*/) {}
    virtual void render() {}
    virtual void beginGui() {}
    virtual void endGui() {}
    virtual void endOfFrame() {}
    // A scene finished loading (after its onCreate/onEnable hooks, before its onStart hooks).
    virtual void sceneLoaded(Scene& /*scene*/) {}
    // The application went to the background (true) or came back (false).
    virtual void paused(bool /*paused*/) {}
    // Not a phase: where the player sees from changed (the renderer's main camera, when a camera
    // joins or leaves; none when there is no camera). Engine::announceViewpoint calls it, so the
    // audio listener follows the camera without audio and rendering knowing each other. A
    // subsystem made later hears the last announcement when it is added.
    virtual void viewpointChanged(Transform* /*node*/) {}
};

}  // namespace kestrel
