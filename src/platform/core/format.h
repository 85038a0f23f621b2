#pragma once
// How numbers become text on screen. Every function here writes '.' as the decimal separator
// and no group separators, whatever the user's locale (it is built on std::to_chars, which
// never reads the locale), so a German phone shows "12.5" like every other.
//
// Shared rules:
// - Zero is never signed: -0, and a negative value that rounds to zero, print as "0" (or as
//   the zero-padded "00"), never "-0": a countdown just past zero reads "-1:00", not "-1:-00".
// - Non-finite values print as "nan", "inf" and "-inf".

#include <initializer_list>
#include <string>
#include <string_view>

namespace kestrel {

// The shortest decimal that reads back as the same float, always in positional notation:
// 350 → "350", 12.5 → "12.5", 0.1f → "0.1", 100000 → "100000" (never "1e+05"), 1e-7f →
// "0.0000001". Whole values get no decimal point and there are never trailing zeros.
std::string formatShortest(float value);

// value rounded to a whole number, halves away from zero, then written with at least
// minDigits digits by padding with leading zeros: (5, 2) → "05", (123, 2) → "123",
// (2.5, 1) → "3", (-2.5, 1) → "-3", (-5, 2) → "-05", (-0.4, 2) → "00".
// minDigits is clamped to [1, 64].
std::string formatPadded(double value, int minDigits);

// Fills a pattern with values. "{i}" is value i in the formatShortest form (of the value as a
// float when it is one, else of the double); "{i:00}" is value i through formatPadded with as
// many digits as there are zeros. "{{" and "}}" write one brace. Anything else, including a
// placeholder with an index past the values or another format after the colon, is copied as it
// stands, so a mistake shows on screen instead of hiding.
// Example: formatPattern("{0:0}:{1:00}", {1, 5}) → "1:05".
std::string formatPattern(std::string_view pattern, std::initializer_list<double> values);

// value rounded to the nearest whole number, halves to the even neighbour, as an integer:
// 100.5 → "100", 101.5 → "102", -0.4 → "0". Exact for every float (1e10 → "10000000000").
std::string formatRoundedHalfEven(float value);

// Plain decimal with a leading '-' for negatives: -1234 → "-1234".
std::string formatInt(long long value);

// Toward zero: 99.9 → 99, -2.7 → -2. Saturates to the int range; NaN gives 0.
int truncateToInt(float value);

}  // namespace kestrel
