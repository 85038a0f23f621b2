/*
 * Parses a NAME=VALUE or NAME>=VALUE condition and tests it against a list of run values.
 * parseRunCondition() only splits the text; names are looked up at each check, so the right side
 * can be a literal or another run value. runConditionFault() explains why a check can't work,
 * while runConditionHolds() simply answers false in those cases.
 */
#include "platform/app/run_condition.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "platform/core/format.h"

namespace kestrel {

std::string shownRunValue(const decltype(RunValue::value)& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>)
                return "\"" + v + "\"";
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<V, float>)
                return formatShortest(v);
            else
                return std::to_string(v);
        },
        value);
}
namespace {

// The pointer refers into `values` and lasts only as long as that vector is unchanged; null when
// the name is absent.
const RunValue* named(const std::vector<RunValue>& values, const std::string& name) {
    auto found = std::find_if(values.begin(), values.end(),
                              [&](const RunValue& v) { return v.name == name; });
    return found == values.end() ? nullptr : &*found;
}

// A run value as a number (a bool is 0 or 1); nothing for a text.
std::optional<double> numberOf(const RunValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<double> {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return std::nullopt;
            else
                return double(v);
        },
        value.value);
}

// The whole text must be a number, so "3x" gives nothing. The words true and false become 1 and 0
// to match how a bool run value is converted.
std::optional<double> numberOf(const std::string& text) {
    if (text == "true") return 1.0;
    if (text == "false") return 0.0;
    double parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return parsed;
}

}  // namespace

std::optional<RunCondition> parseRunCondition(const std::string& text, std::string& error) {
    RunCondition condition;
    condition.text = text;
    // Looked for first because ">=" contains "=": splitting "a>=3" at the equals sign would make
    // the name "a>".
    size_t at = text.find(">=");
    size_t width = 2;
    if (at == std::string::npos) at = text.find('='), width = 1;
    // Refuses a missing operator, an empty name and an empty value.
    if (at == std::string::npos || at == 0 || at + width >= text.size()) {
        error = "--until needs NAME=VALUE or NAME>=VALUE, got \"" + text + "\"";
        return std::nullopt;
    }
    condition.name = text.substr(0, at);
    condition.atLeast = width == 2;
    condition.value = text.substr(at + width);
    return condition;
}

std::string runConditionFault(const RunCondition& condition, const std::vector<RunValue>& values) {
    const RunValue* left = named(values, condition.name);
    if (!left) return "no run value \"" + condition.name + "\"";
    // Equality works for numbers and texts alike, so it needs nothing beyond an existing name.
    if (!condition.atLeast) return "";
    if (!numberOf(*left)) return condition.name + " is a text: it can only be compared with =";
    const RunValue* right = named(values, condition.value);
    // A run value of that name takes precedence over reading the text as a number, as in
    // runConditionHolds().
    if (right ? !numberOf(*right) : !numberOf(condition.value))
        return "\"" + condition.value + "\" is neither a number nor a run value that holds one";
    return "";
}

bool runConditionHolds(const RunCondition& condition, const std::vector<RunValue>& values) {
    const RunValue* left = named(values, condition.name);
    if (!left) return false;
    const RunValue* right = named(values, condition.value);
    const std::optional<double> a = numberOf(*left);
    const std::optional<double> b = right ? numberOf(*right) : numberOf(condition.value);
    if (condition.atLeast) return a && b && *a >= *b;
    // With a number on both sides the comparison is numeric, so a true bool equals "1". A text on
    // the left, even "3", is compared as text below.
    if (a && b) return *a == *b;
    if (const auto* textValue = std::get_if<std::string>(&left->value))
        return *textValue == (right && std::holds_alternative<std::string>(right->value)
                                  ? std::get<std::string>(right->value)
                                  : condition.value);
    return false;
}

}  // namespace kestrel
