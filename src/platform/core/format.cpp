#include "platform/core/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/math.h"

namespace kestrel {
namespace {

// Enough for any float or double in fixed notation (the longest double is 309 integer digits
// plus a sign; the longest shortest-float is a 47-character subnormal).
constexpr size_t kBufferSize = 400;

// Non-finite values in the one spelling every formatter uses; empty for finite values.
std::string nonFinite(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    return {};
}

// Writes |whole| (a whole number) in decimal digits.
std::string wholeDigits(double whole) {
    char buffer[kBufferSize];
    const auto result =
        std::to_chars(buffer, buffer + kBufferSize, std::fabs(whole), std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

template <typename Float>
std::string shortestFixed(Float value) {
    if (value == 0) return "0";  // both zeros
    if (auto text = nonFinite(value); !text.empty()) return text;
    char buffer[kBufferSize];
    const auto result =
        std::to_chars(buffer, buffer + kBufferSize, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

// Parses "{index}" or "{index:0…0}" (the text between the braces); false for anything else.
bool parsePlaceholder(std::string_view inside, size_t& index, int& zeros) {
    const size_t colon = inside.find(':');
    const std::string_view indexText = inside.substr(0, colon);
    if (indexText.empty()) return false;
    const auto parsed =
        std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    if (parsed.ec != std::errc() || parsed.ptr != indexText.data() + indexText.size()) return false;
    zeros = 0;
    if (colon == std::string_view::npos) return true;
    const std::string_view zeroRun = inside.substr(colon + 1);
    if (zeroRun.empty() || zeroRun.find_first_not_of('0') != std::string_view::npos) return false;
    zeros = static_cast<int>(std::min<size_t>(zeroRun.size(), 64));
    return true;
}

}  // namespace

std::string formatShortest(float value) {
    return shortestFixed(value);
}

std::string formatPadded(double value, int minDigits) {
    if (auto text = nonFinite(value); !text.empty()) return text;
    const double whole = std::round(value);  // halves away from zero
    std::string digits = wholeDigits(whole);
    const size_t width = static_cast<size_t>(std::clamp(minDigits, 1, 64));
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    // A negative that rounds to zero loses its sign here: "00", not "-00".
    return whole < 0 ? "-" + digits : digits;
}

std::string formatPattern(std::string_view pattern, std::initializer_list<double> values) {
    std::string out;
    out.reserve(pattern.size() + 8 * values.size());
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            const size_t close = pattern.find('}', i + 1);
            if (close == std::string_view::npos) break;  // the rest is copied below
            size_t index = 0;
            int zeros = 0;
            if (parsePlaceholder(pattern.substr(i + 1, close - i - 1), index, zeros) &&
                index < values.size()) {
                const double v = values.begin()[index];
                if (zeros > 0) {
                    out += formatPadded(v, zeros);
                } else if (static_cast<double>(static_cast<float>(v)) == v) {
                    out += formatShortest(static_cast<float>(v));
                } else {
                    out += shortestFixed(v);  // a double no float holds, e.g. a large count
                }
            } else {
                out.append(pattern.substr(i, close - i + 1));
            }
            i = close + 1;
            continue;
        }
        out += c;
        ++i;
    }
    if (i < pattern.size()) out.append(pattern.substr(i));
    return out;
}

std::string formatRoundedHalfEven(float value) {
    if (auto text = nonFinite(value); !text.empty()) return text;
    const float whole = math::roundHalfEven(value);
    const std::string digits = wholeDigits(whole);
    return whole < 0 ? "-" + digits : digits;
}

std::string formatInt(long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

int truncateToInt(float value) {
    // trunc gives a whole float, which roundToInt converts unchanged, saturating as it does.
    return math::roundToInt(std::trunc(value));
}

}  // namespace kestrel
