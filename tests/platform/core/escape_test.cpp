#include "platform/core/escape.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrel {
namespace {

using namespace std::string_literals;

struct EscapeCase {
    std::string text;
    std::string shown;
};

TEST(Printable, EscapesWhatATerminalOrALogReaderWouldActOnAndKeepsTextReadable) {
    const EscapeCase kTable[] = {
        {"", ""},
        {"plain text, with \"quotes\" and 'ticks'", "plain text, with \"quotes\" and 'ticks'"},
        {"two\nlines\r\n\ttabbed", "two\\nlines\\r\\n\\ttabbed"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"nul\0inside"s, "nul\\x00inside"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},  // so an escape in the output always means an escape
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xaf", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xaf"},
        {"csi \xc2\x9b"
         "31m, nel \xc2\x85",
         "csi \\u009b31m, nel \\u0085"},  // C1 controls
        {"line\xe2\x80\xa8sep\xe2\x80\xa9", "line\\u2028sep\\u2029"},
        {"\xff\xfe not UTF-8", "\\xff\\xfe not UTF-8"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"\xed\xa0\x80 surrogate", "\\xed\\xa0\\x80 surrogate"},
        {"\xc0\xaf overlong", "\\xc0\\xaf overlong"},
        {"\xf4\x90\x80\x80 past U+10FFFF", "\\xf4\\x90\\x80\\x80 past U+10FFFF"},
    };
    for (const EscapeCase& escape : kTable)
        EXPECT_EQ(printable(escape.text), escape.shown);
}

}  // namespace
}  // namespace kestrel
