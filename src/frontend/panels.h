#pragma once
// Showing and hiding the front end's panels and buttons through their scene references: an
// unset reference, or an index past the end of a list, skips only its own step.

#include <cstddef>
#include <vector>

#include "platform/core/game_object.h"

namespace frontend {

inline void show(const kestrel::Ref<kestrel::GameObject>& object, bool shown) {
    if (kestrel::GameObject* target = object.get()) target->setActive(shown);
}

inline void show(const std::vector<kestrel::Ref<kestrel::GameObject>>& objects, int index,
                 bool shown) {
    if (index >= 0 && size_t(index) < objects.size()) show(objects[size_t(index)], shown);
}

inline void showAll(const std::vector<kestrel::Ref<kestrel::GameObject>>& objects, bool shown) {
    for (const auto& object : objects)
        show(object, shown);
}

}  // namespace frontend
