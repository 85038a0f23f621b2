/*
 * Maps keys and mouse buttons to the names bindings files use and back. Both directions read the
 * same two tables, so a name written out is one that reads back to the same value, and the tables'
 * order is the only link to the enums.
 */
#include "platform/input/device_events.h"

#include <array>
#include <cstddef>

namespace kestrel {

namespace {

// In the order of KeyCode, so a key's name is one index away.
constexpr std::array<std::string_view, std::size_t(KeyCode::Count)> kKeyNames = {
    "A",           "B",         "C",          "D",        "E",         "F",         "G",
    "H",           "I",         "J",          "K",        "L",         "M",         "N",
    "O",           "P",         "Q",          "R",        "S",         "T",         "U",
    "V",           "W",         "X",          "Y",        "Z",         "0",         "1",
    "2",           "3",         "4",          "5",        "6",         "7",         "8",
    "9",           "Space",     "Escape",     "Enter",    "Tab",       "Backspace", "Left Shift",
    "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt", "Up",        "Down",
    "Left",        "Right"};

constexpr std::array<std::string_view, std::size_t(MouseButton::Count)> kMouseButtonNames = {
    "Mouse Left", "Mouse Right", "Mouse Middle"};

// Exact, case-sensitive linear search; the index found is the enum value, so "W" at index 22 gives
// KeyCode::W. An unknown name such as "w" gives nullopt.
template <class Enum, std::size_t N>
std::optional<Enum> findName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) return Enum(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view keyName(KeyCode key) {
    // `at` checks the index, so passing KeyCode::Count throws std::out_of_range instead of reading
    // past the table.
    return kKeyNames.at(std::size_t(key));
}

std::string_view mouseButtonName(MouseButton button) {
    return kMouseButtonNames.at(std::size_t(button));
}

std::optional<KeyCode> keyFromName(std::string_view name) {
    return findName<KeyCode>(kKeyNames, name);
}

std::optional<MouseButton> mouseButtonFromName(std::string_view name) {
    return findName<MouseButton>(kMouseButtonNames, name);
}

}  // namespace kestrel
