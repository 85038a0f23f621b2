/*
 * Checks the functions that turn numbers into text, mostly by running tables of values against
 * exact strings, along with a random round trip through the shortest form and the truncation of
 * floats to int. A last group repeats a few samples while the process's C++ or C locale is set to
 * one with other separators. Those tests change global state, so each puts the earlier locale back
 * before it ends.
 */
#include "platform/core/format.h"

#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/random.h"

namespace kestrel {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Format, ShortestForm) {
    struct Case {
        float value;
        const char* expected;
    };
    // One third needs eight digits before it reads back as the same float. 16777217 is 2^24 + 1,
    // which a float cannot hold, so the value is already 16777216 before it is formatted.
    const std::vector<Case> cases = {
        {350, "350"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {-12.5f, "-12.5"},
        {0, "0"},
        {-0.0f, "0"},  // zero is never signed
        {1.0f / 3, "0.33333334"},
        {100000, "100000"},  // positional, never "1e+05"
        {1e10f, "10000000000"},
        {1e-7f, "0.0000001"},
        {16777217.0f, "16777216"},  // the float nearest
        {kNaN, "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatShortest(c.value), c.expected) << c.expected;
}

TEST(Format, ShortestFormReadsBackToTheSameFloat) {
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    Random r(3);
    for (int i = 0; i < 2000; ++i) {
        // Scaling by a power of two spreads the values over many magnitudes, from far below one up
        // to about a billion; the range alone would give few very small ones and none above 1.
        const float value = std::ldexp(r.range(-1.0f, 1.0f), r.range(-30, 30));
        const std::string text = formatShortest(value);
        float back = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(result.ec, std::errc()) << text;
        ASSERT_EQ(back, value) << text;
    }
}

TEST(Format, PaddedRoundsHalvesAwayFromZero) {
    struct Case {
        double value;
        int minDigits;
        const char* expected;
    };
    // The minimum counts digits without the sign: -0.5 rounds to -1 and, padded to two digits,
    // reads "-01". Halves move away from zero, so 2.5 gives 3 where rounding to even would give 2.
    const std::vector<Case> cases = {
        {5, 2, "05"},
        {123, 2, "123"},
        {2.5, 1, "3"},
        {-2.5, 1, "-3"},
        {0.5, 1, "1"},
        {-0.5, 2, "-01"},
        {59.6, 2, "60"},
        {7, 3, "007"},
        {-5, 2, "-05"},
        {-0.4, 2, "00"},  // a negative that rounds to zero drops its sign
        {-0.0, 1, "0"},
        {0, 0, "0"},  // at least one digit
        {1e20, 1, "100000000000000000000"},
        {std::nan(""), 2, "nan"},
        {-HUGE_VAL, 2, "-inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatPadded(c.value, c.minDigits), c.expected)
            << c.value << " with " << c.minDigits;
    }
}

// In "{1:00}" the 1 picks the value and the zeros set the least number of digits, with rounding to
// a whole number; a bare "{1}" uses the shortest form. Each placeholder is formatted alone, so 0
// and 59.6 give "0:60" with no carry into the minutes. Doubled braces print as single ones.
TEST(Format, Pattern) {
    struct Case {
        const char* pattern;
        std::initializer_list<double> values;
        const char* expected;
    };
    // A plain array, so each list of values lives as long as its case (copies into a vector
    // would outlive the lists they point to).
    const Case cases[] = {
        // The mission countdown: minutes rounded down by the caller, seconds rounded here.
        {"{0:0}:{1:00}", {1, 30}, "1:30"},
        {"{0:0}:{1:00}", {1, 5}, "1:05"},
        {"{0:0}:{1:00}", {0, 59.6}, "0:60"},
        {"{0:0}:{1:00}", {-1, -0.3}, "-1:00"},
        {"{0:0}:{1:00}", {-1, -2.5}, "-1:-03"},
        {"{0}", {350}, "350"},
        {"{0}", {12.5}, "12.5"},
        {"{0}", {static_cast<double>(0.1f)}, "0.1"},  // a float's shortest form
        {"{0}", {0.1}, "0.1"},                        // and a double's
        {"{0}", {123456789}, "123456789"},            // no float holds it: not "123456792"
        {"Coins: {0}!", {3}, "Coins: 3!"},
        {"{1}{0}{1}", {1, 2}, "212"},
        {"{0:0000}", {42}, "0042"},
        {"{{0}} is {0}", {7}, "{0} is 7"},
        {"", {1}, ""},
        {"no braces", {}, "no braces"},
        // Anything that is not a placeholder this formatter knows stays as written.
        {"{2}", {1}, "{2}"},
        {"{0:0.0}", {1}, "{0:0.0}"},
        {"{0:}", {1}, "{0:}"},
        {"{x}", {1}, "{x}"},
        {"{-1}", {1}, "{-1}"},
        {"{0", {1}, "{0"},
        {"a}b", {1}, "a}b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatPattern(c.pattern, c.values), c.expected) << c.pattern;
    }
}

TEST(Format, RoundedHalfEven) {
    struct Case {
        float value;
        const char* expected;
    };
    // A half goes to the even neighbour: 100.5 falls to 100 but 101.5 rises to 102. A negative
    // that rounds to zero loses its sign here too.
    const std::vector<Case> cases = {
        {100.5f, "100"}, {101.5f, "102"}, {100, "100"},           {99.4999f, "99"},
        {-1.5f, "-2"},   {-0.4f, "0"},    {1e10f, "10000000000"}, {kNaN, "nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatRoundedHalfEven(c.value), c.expected) << c.expected;
}

TEST(Format, IntegersAndTruncation) {
    EXPECT_EQ(formatInt(0), "0");
    EXPECT_EQ(formatInt(1234567), "1234567");
    EXPECT_EQ(formatInt(-1234), "-1234");
    // The lowest value has no positive counterpart, so negating it before writing the digits would
    // overflow.
    EXPECT_EQ(formatInt(LLONG_MIN), "-9223372036854775808");

    struct Case {
        float value;
        int expected;
    };
    // Fractions are cut towards zero, so -2.7 gives -2. Values beyond int stop at its limits and
    // NaN gives 0, since a plain C++ conversion of these is undefined. 2147483520 is the largest
    // float below 2^31 and still passes unchanged.
    const std::vector<Case> cases = {
        {99.9f, 99},      {-2.7f, -2},       {0.99f, 0}, {-0.99f, 0}, {2147483520.0f, 2147483520},
        {1e20f, INT_MAX}, {-1e20f, INT_MIN}, {kNaN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(truncateToInt(c.value), c.expected) << c.value;
}

// ----- locale independence ----------------------------------------------------------------------

void expectPointSeparators() {
    // Covers both things a locale can alter: 12.5 would show a comma, and 1234567 would show group
    // separators.
    EXPECT_EQ(formatShortest(12.5f), "12.5");
    EXPECT_EQ(formatShortest(1234567.0f), "1234567");
    EXPECT_EQ(formatPattern("{0}|{1:00}", {1234.5, 5}), "1234.5|05");
    EXPECT_EQ(formatInt(1234567), "1234567");
    EXPECT_EQ(formatRoundedHalfEven(1234.5f), "1234");
}

// A C++ locale with a comma decimal point and dot grouping, made here so the check runs
// whether or not the machine has such a locale installed.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character's value is the group size, so this means groups of three, repeated: a stream
    // using this locale would write 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

TEST(FormatLocale, IgnoresTheGlobalCppLocale) {
    // Setting the global locale returns the one it replaces, which is kept for the restore. The
    // new locale owns the facet and deletes it.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    expectPointSeparators();
    std::locale::global(previous);
}

TEST(FormatLocale, IgnoresTheCLocale) {
    // A null name only queries. The answer is copied into a string because later setlocale calls
    // may overwrite the buffer it points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                             "fr_FR", "ru_RU.UTF-8", "nl_NL.UTF-8"}) {
        // A failed attempt returns null and leaves the locale as it was, so skipping below needs
        // no restore.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            found = name;
            break;
        }
    }
    if (found == nullptr) GTEST_SKIP() << "no comma-decimal C locale installed on this machine";
    expectPointSeparators();
    std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
}  // namespace kestrel
