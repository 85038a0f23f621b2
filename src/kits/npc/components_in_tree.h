#pragma once
// Every component of a class on an object and its active children, depth first: a character's
// colliders, its rigid bodies.

#include <vector>

#include "platform/core/game_object.h"

template <class T>
void componentsInActiveTree(kestrel::GameObject& object, std::vector<T*>& into) {
    if (!object.activeInHierarchy()) return;
    for (T* component : object.getComponents<T>())
        into.push_back(component);
    for (kestrel::Transform* child : object.transform().children())
        componentsInActiveTree(child->gameObject(), into);
}
