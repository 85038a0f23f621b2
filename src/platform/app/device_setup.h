#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_APP
#error "device_setup.h is private to its module: game code reads platform/input/input.h instead"
#endif
// The real keyboard, mouse and touch screen, added to an engine's input as one `DeviceInput`
// with the options of the command line and the bindings of content/input/bindings.json.

#include "platform/input/device_input.h"

namespace kestrel {

class Engine;
struct Options;

// When the on-screen controls show: never with --no-touch-controls; always on a touch screen or
// with --touch (the mouse is a finger then); otherwise, under a mouse, from the first touch on.
TouchControlsShown touchControlsShown(const Options& options, bool touchScreen);

// The bindings file is optional: without it the built-in table holds; a bad one gives one error
// line in the engine's log and the built-in table too. The engine's input owns the source; the
// reference lives as long as the engine, for the event loop (translateSdlEvent) and the renderer
// (DeviceInput::touch()). `touchScreen`: the window system has one.
DeviceInput& addDeviceInput(Engine& engine, const Options& options, bool touchScreen = false);

}  // namespace kestrel
