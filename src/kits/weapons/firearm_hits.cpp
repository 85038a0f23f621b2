#include "kits/weapons/firearm_hits.h"

namespace kestrel {

namespace {
FirearmHitRule currentRule = nullptr;
}

void setFirearmHitRule(FirearmHitRule rule) {
    currentRule = rule;
}
FirearmHitRule firearmHitRule() {
    return currentRule;
}

}  // namespace kestrel
