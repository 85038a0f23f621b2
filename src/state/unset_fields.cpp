/*
 * Joins the names whose flag is false, in the order given, into one warning such as "a, b", and
 * returns before it touches the owner's engine when there are none.
 */
#include "state/unset_fields.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

void reportUnsetFields(const kestrel::Behaviour& owner, const char* className,
                       std::initializer_list<FieldSet> fields) {
    std::string unset;
    for (const auto& [name, set] : fields) {
        if (set) continue;
        if (!unset.empty()) unset += ", ";
        unset += name;
    }
    if (unset.empty()) return;
    owner.engine().log().warning(std::string(className) + " on \"" + owner.gameObject().name() +
                                 "\": not set: " + unset + "; the steps that use them are skipped");
}
