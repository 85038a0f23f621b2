#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_APP
#error "run_condition.h is private to its module: include platform/app/runner.h instead"
#endif
// The runner's --until conditions: a headless run ends on the first frame at which one of them
// holds, so a script can stop a mission when it is won or lost and read the game time it took.
//
//   NAME=VALUE    the run value NAME equals VALUE ("true", "3", "1.5", a text)
//   NAME>=VALUE   the run value NAME is at least VALUE; VALUE may also name another run value
//                 ("GameManager.EnemiesKill>=GameManager.EnemiesToBeKilled")

#include <optional>
#include <string>
#include <vector>

#include "platform/app/runner.h"

namespace kestrel {

struct RunCondition {
    std::string name;
    bool atLeast = false;  // ">=", else "="
    std::string value;     // a literal, or the name of another run value
    std::string text;      // as given, for messages
};

// Parses one condition; nothing, with `error` set to one line, when it is not of a form above.
// A run value as the summary line and a replay's divergence show it: 3, 0.5, true, "text".
std::string shownRunValue(const decltype(RunValue::value)& value);

std::optional<RunCondition> parseRunCondition(const std::string& text, std::string& error);

// Why a condition can't be checked against these run values (a name that is not one); empty
// when it can.
std::string runConditionFault(const RunCondition& condition, const std::vector<RunValue>& values);

bool runConditionHolds(const RunCondition& condition, const std::vector<RunValue>& values);

}  // namespace kestrel
