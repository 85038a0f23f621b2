#pragma once
// Text from files made safe for one log line: loaders put keys, values and file names into error
// lines that go to the terminal and kestrel.log, where a raw newline would split the line and an
// escape sequence would reach the terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrel {

// `text` with every control byte written as "\n", "\t" or "\xNN" (C1 control characters and the
// line and paragraph separators U+2028 and U+2029 too, as the "\xNN" of their bytes) and every
// byte that is not part of valid UTF-8 as "\xNN". Valid UTF-8 and backslashes are kept as they
// are, so escaping twice gives the same text as once.
std::string printable(std::string_view text);

// The length of the UTF-8 sequence that starts at `at` (1 for ASCII), or 0 when the bytes there
// are not valid UTF-8: a stray or cut-off byte, an overlong form, a surrogate or a code point past
// U+10FFFF. On success `codePoint` is the character. [Limits: at < text.size()]
size_t utf8SequenceAt(std::string_view text, size_t at, char32_t& codePoint);

}  // namespace kestrel
