#pragma once
// Text from files made safe for one log line: loaders put keys, values and file names into error
// lines that go to the terminal and kestrel.log, where a raw newline would split the line and an
// escape sequence would reach the terminal.

#include <string>
#include <string_view>

namespace kestrel {

// `text` with every control byte written as "\n", "\t" or "\xNN" (C1 control characters too, as
// the "\xNN" of their two bytes) and every byte that is not part of valid UTF-8 as "\xNN". Valid
// UTF-8 and backslashes are kept as they are, so escaping twice gives the same text as once.
std::string printable(std::string_view text);

}  // namespace kestrel
