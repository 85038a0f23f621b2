/*
 * Walks the listed classes and parses the text of a setting walk. RunState::value picks the
 * setFrom overload by the field's type; a refused text leaves the field as it was and records an
 * error, while success clears the "no run value" message stored beforehand.
 */
#include "state/run_state.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

void RunState::walk(std::span<const RunStateClass> classes) {
    for (const RunStateClass& runClass : classes) {
        // Set before describe runs, because value builds "Class.field" from it.
        className_ = runClass.name;
        runClass.describe(*this);
    }
}

void RunState::setFrom(bool& field) {
    if (setText_ == "true" || setText_ == "false") {
        field = setText_ == "true";
        setError_.clear();
    } else {
        setError_ = setName_ + " takes true or false, got \"" + setText_ + "\"";
    }
}

void RunState::setFrom(int& field) {
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(setText_.c_str(), &end, 10);
    // Trailing characters are refused, as in "12x". The bounds matter where long is wider than
    // int.
    if (setText_.empty() || *end != '\0' || errno == ERANGE || number < INT32_MIN ||
        number > INT32_MAX) {
        setError_ = setName_ + " takes a whole number, got \"" + setText_ + "\"";
        return;
    }
    field = int(number);
    setError_.clear();
}

void RunState::setFrom(float& field) {
    char* end = nullptr;
    const float number = std::strtof(setText_.c_str(), &end);
    // Refuses "nan" and "inf", and also "1e99", which overflows to infinity.
    if (setText_.empty() || *end != '\0' || !std::isfinite(number)) {
        setError_ = setName_ + " takes a number, got \"" + setText_ + "\"";
        return;
    }
    field = number;
    setError_.clear();
}

void RunState::setFrom(std::string& field) {
    field = setText_;
    setError_.clear();
}
