#pragma once
// What every fuzz target shares: the input as text, and the one property every loader must keep
// beyond not crashing: a refusal is one printable line that starts with the file's name.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kestrel::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts, so that libFuzzer keeps the input, when `error` is not one printable line starting
// with `label`.
inline void checkErrorLine(std::string_view error, std::string_view label) {
    bool printable = error.substr(0, label.size()) == label;
    for (char c : error)
        printable = printable && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
    if (printable) return;
    std::fprintf(stderr, "error line not one printable line starting with %.*s: %.*s\n",
                 int(label.size()), label.data(), int(error.size()), error.data());
    std::abort();
}

}  // namespace kestrel::fuzz
