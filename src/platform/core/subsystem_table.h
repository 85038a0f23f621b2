#pragma once
// Every subsystem of the platform, with the phases of the frame it takes part in (subsystem.h)
// and its order: within a phase, lower runs first. Each has its own number, so what runs first
// never depends on which subsystem a scene happened to make first. A new subsystem takes a row
// here and returns its number from order().
//
//   order  subsystem        module      phases
//      50  Application      window      (none: the screen's size and the application's services)
//      60  Input            input       beforeFrameHooks (the sources are read once a frame)
//     100  PhysicsWorld     physics     beforePhysicsStep, physicsStep, afterPhysicsStep
//     200  NavigationWorld  navigation  afterFrameHooks (agents move after the frame hooks ask),
//                                       sceneLoaded (the mesh is built)
//     300  AnimationWorld   animation   animate
//     500  AudioSystem      audio       endOfFrame (the device follows the listener), paused
//     700  ProfileStore     profile     (none: read and written by the game)
//     800  RenderSettings   render      (none: fog and ambient light for the renderer)
//     900  Renderer         render      animate (particles), render, endOfFrame (the 2D overlay)
//     920  UiSystem         ui          beginGui (layout and the pointer), after the renderer
//     930  ImmediateGui     ui          beginGui, endGui: after the retained UI, so it draws on top

#include <array>

namespace kestrel::subsystem_order {

inline constexpr int kApplication = 50;
inline constexpr int kInput = 60;
inline constexpr int kPhysics = 100;
inline constexpr int kNavigation = 200;
inline constexpr int kAnimation = 300;
inline constexpr int kAudio = 500;
inline constexpr int kProfile = 700;
inline constexpr int kRenderSettings = 800;
inline constexpr int kRenderer = 900;
inline constexpr int kUi = 920;
inline constexpr int kImmediateGui = 930;

namespace detail {
inline constexpr std::array kAll{kApplication, kInput, kPhysics,     kNavigation,
                                 kAnimation,   kAudio, kProfile,     kRenderSettings,
                                 kRenderer,    kUi,    kImmediateGui};
constexpr bool allDifferent() {
    for (size_t i = 0; i < kAll.size(); ++i)
        for (size_t j = i + 1; j < kAll.size(); ++j)
            if (kAll[i] == kAll[j]) return false;
    return true;
}
}  // namespace detail
static_assert(detail::allDifferent(), "two subsystems share an order: give each its own number");
// Subsystems without a row (a test's, the game's) keep Subsystem::order()'s default, after all.
static_assert(kImmediateGui < 1000, "the platform's subsystems run before unlisted ones");

}  // namespace kestrel::subsystem_order
