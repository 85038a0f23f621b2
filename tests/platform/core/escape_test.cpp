/*
 * Runs printable() over a table of inputs and expected outputs: readable text and valid UTF-8 pass
 * through, while control characters, line separators and malformed sequences come out as visible
 * escapes, byte by byte.
 */
#include "platform/core/escape.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct Escape {
    const char* name;
    std::string text;
    std::string shown;
};

TEST(Printable, EscapesControlBytesAndBrokenUtf8AndKeepsTheRest) {
    // The text holding a NUL is given its length of 5, or it would end at the NUL. Some literals
    // are split because a hex escape swallows following hex digits: "\x9b31m" would read 9b31 as
    // one value.
    const Escape cases[] = {
        {"PlainText", "Player/Camera ~0 \\n", "Player/Camera ~0 \\n"},
        {"NewlineAndTab", "a\nb\tc", "a\\nb\\tc"},
        {"CarriageReturnAndNul", std::string("a\rb\0c", 5), "a\\x0db\\x00c"},
        {"TerminalEscape", "\x1b[2J\x7f", "\\x1b[2J\\x7f"},
        {"ValidUtf8", "gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x99\x82",
         "gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x99\x82"},
        {"C1ControlCharacter",
         "a\xc2\x9b"
         "31m",
         "a\\xc2\\x9b31m"},
        {"LineSeparators",
         "a\xe2\x80\xa8"
         "b\xe2\x80\xa9",
         "a\\xe2\\x80\\xa8b\\xe2\\x80\\xa9"},
        {"StrayContinuationByte", "a\x80z", "a\\x80z"},
        {"LeadByteCutOff", "ok\xe2\x82", "ok\\xe2\\x82"},
        {"LeadByteFollowedByAscii", "\xc3(", "\\xc3("},
        {"Overlong", "\xc0\xaf", "\\xc0\\xaf"},
        {"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"BeyondUnicode", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"Empty", "", ""},
    };
    for (const Escape& c : cases) {
        EXPECT_EQ(printable(c.text), c.shown) << c.name;
        // Holds because backslashes pass through unchanged, so an escape already written is plain
        // text.
        EXPECT_EQ(printable(c.shown), c.shown) << c.name << ": escaping twice changes nothing";
    }
}

}  // namespace
}  // namespace kestrel
