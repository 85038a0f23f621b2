#pragma once
// Text from files and paths made safe to put in a log line.
//
// A loader that quotes what it found (a key, a field name, a file name) must not let that text
// break the log: a newline would split one error into two lines, and an escape sequence would
// reach the terminal and kestrel.log as a command rather than as text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

// `text` with every byte that is not printable text written as an escape: "\n", "\r", "\t",
// "\xNN" for other control bytes (C0 and DEL) and for bytes that are not part of valid UTF-8,
// "\u0080" ... "\u009f" for the C1 control characters and "\u2028" / "\u2029" for the Unicode
// line and paragraph separators. A backslash becomes "\\", so the result reads back unambiguously.
// Valid UTF-8 text otherwise passes unchanged ("café" stays "café").
std::string printable(std::string_view text);

// The UTF-8 reading printable() is built on, for other checks of text: the length (2 to 4) of the
// valid multi-byte sequence starting at text[at], with its code point, or 0 when the bytes there
// are not one (a stray continuation byte, a sequence cut short, an overlong form, a surrogate, a
// code point past U+10FFFF). `at` < text.size().
size_t utf8SequenceAt(std::string_view text, size_t at, std::uint32_t& codePoint);

}  // namespace kestrel
