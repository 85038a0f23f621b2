#pragma once
// One warning per unset scene reference: a behaviour asks before each step that needs the
// reference, and a missing one is named once (object and field) and skips only that step.

#include <string>
#include <vector>

#include "platform/core/behaviour.h"

class MissingReferences {
public:
    // True when `reference` is set; otherwise logs the first time for this field and says false.
    bool present(const kestrel::Behaviour& owner, const char* className, const void* reference,
                 const char* field);

private:
    std::vector<const char*> warned_;
};
