/*
 * Remembers the field names already reported, so a check repeated every frame logs one warning per
 * field, while the caller still gets false each time and can skip its step.
 */
#include "player/missing_references.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

bool MissingReferences::present(const kestrel::Behaviour& owner, const char* className,
                                const void* reference, const char* field) {
    if (reference) return true;
    if (std::find(warned_.begin(), warned_.end(), field) != warned_.end()) return false;
    warned_.push_back(field);
    owner.engine().log().warning(std::string(className) + " on \"" + owner.gameObject().name() +
                                 "\": " + field + " is not set; that step is skipped");
    return false;
}
