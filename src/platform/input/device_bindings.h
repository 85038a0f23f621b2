#pragma once
// Which keys and mouse buttons feed which of the game's control names: the table `DeviceInput`
// reads, with a built-in default a designer may replace from a bindings file.
//
// Bindings files are JSON (comments allowed). Every member is optional; a member given replaces
// that whole part of the default table, a member left out keeps it:
//
//   { "buttons": { "Fire1": ["Mouse Left"], "Fire2": ["Left Shift", "Right Shift"] },
//     "axes":    { "Horizontal": { "negative": ["A", "Left"], "positive": ["D", "Right"] } },
//     "keys":    { "Escape": ["Escape"], "Space": ["Space"] },
//     "look":    { "x": "Mouse X", "y": "Mouse Y", "wheel": "Mouse ScrollWheel",
//                  "mouseScale": 0.1, "touchScale": 100 },
//     "touch":   { "stick": { "x": "Horizontal", "y": "Vertical", "radius": 0.12,
//                             "deadZone": 0.15, "zoneRight": 0.5 },
//                  "buttons": [ { "name": "Fire1", "at": [0.88, 0.7], "radius": 0.11 } ] } }
//
// Control names ("Fire1", "Horizontal") are the game's and free; key names are those of
// device_events.h (`keyName`, `mouseButtonName`). "keys" binds the input layer's two keys,
// "Escape" and "Space". An axis reads +1 while a positive key is held, -1 while a negative one is,
// 0 when both or neither are. "touch" is the on-screen layout (touch_controls.h: positions 0..1
// within the safe area, sizes in screen heights); its "buttons" replace the default buttons, and
// each member of "stick" left out keeps its default. A fault gives one message naming the file and
// the JSON pointer, such as `bindings.json: /buttons/Fire1/0: unknown key "Mouse Lft"`, and changes
// nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"
#include "platform/input/device_events.h"
#include "platform/input/input_source.h"
#include "platform/input/touch_controls.h"

namespace kestrel {

// Keys and mouse buttons share one dense index space, so a binding is a short list of bytes and
// the device state one flat array.
using PhysicalControl = uint8_t;
constexpr std::size_t kPhysicalControlCount =
    std::size_t(KeyCode::Count) + std::size_t(MouseButton::Count);
constexpr PhysicalControl physicalControl(KeyCode key) {
    return PhysicalControl(key);
}
constexpr PhysicalControl physicalControl(MouseButton button) {
    return PhysicalControl(std::size_t(KeyCode::Count) + std::size_t(button));
}

struct DeviceBindings {
    struct Button {
        std::string name;  // held while any of `controls` is held
        std::vector<PhysicalControl> controls;
    };
    struct Axis {
        std::string name;
        std::vector<PhysicalControl> negative;
        std::vector<PhysicalControl> positive;
    };
    struct KeyBinding {
        Key key = Key::Escape;
        std::vector<PhysicalControl> controls;
    };

    std::vector<Button> buttons;
    std::vector<Axis> axes;
    std::vector<KeyBinding> keys;
    // Motion names for looking (mouse or a drag on the touch screen) and the wheel.
    std::string lookX = "Mouse X";
    std::string lookY = "Mouse Y";  // positive when the pointer moves up
    std::string wheel = "Mouse ScrollWheel";
    float mouseScale = 0.1f;  // [0, inf) look motion per pixel of mouse movement
    float touchScale = 100;   // [0, inf) look motion per screen height dragged
    TouchLayout touch = TouchLayout::defaults();

    // WASD and the arrows move, the mouse looks, left button fires, right button aims; R reload,
    // G grenade, V melee, C crouch, Space jump, Shift run, E cycles weapons forward and Q back,
    // Escape is the back key.
    static DeviceBindings defaults();
};

// Reads a bindings file over `into` (format above). On a fault `into` is left as it was.
Status readDeviceBindings(std::string_view jsonText, std::string_view fileName,
                          DeviceBindings& into);
Status readDeviceBindingsFile(const std::string& path, DeviceBindings& into);

}  // namespace kestrel
