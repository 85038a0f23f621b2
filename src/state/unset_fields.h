#pragma once
// A scene that leaves some of a panel's or widget's references unset still plays: each step that
// needs one skips itself. The behaviour says so once, at load, in one line naming the fields, so
// the scene's author finds them without the player ever seeing a thing.

#include <initializer_list>
#include <utility>

#include "platform/core/behaviour.h"

// A field by name and whether the scene set it.
using FieldSet = std::pair<const char*, bool>;

// Logs one warning naming every field of `fields` that is not set; nothing when all are.
void reportUnsetFields(const kestrel::Behaviour& owner, const char* className,
                       std::initializer_list<FieldSet> fields);
