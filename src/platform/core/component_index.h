#pragma once
// The engine's index of live components by type, so that finds by type never walk the scene.
//
// One list per C++ type that was ever asked for, holding each live component that is of that type
// or of a subclass, in creation order. A type's list is filled from the list of all components the
// first time the type is asked for; from then on each added component joins the lists of the types
// it is, and each removed one leaves them. A query then costs what it looks at, not the size of the
// scene. Removal leaves a hole that the next removals may squeeze out, so tearing down a big scene
// costs n log n, not n squared. Which components count (active, built) is the engine's filter.
// Main thread only; a visit must not add or remove components.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"

namespace kestrel {

namespace detail {
size_t nextTypeQuerySlot();
// A small number per C++ type that is asked for, so a query finds its list without hashing.
template <class T>
size_t typeQuerySlot() {
    static const size_t slot = nextTypeQuerySlot();
    return slot;
}
}  // namespace detail

class ComponentIndex {
public:
    void add(Component& component);
    void remove(Component& component);

    // Visits the live components that are a T, in creation order, until `visit(component, t)`
    // returns false. T is a component class, or an interface that components implement (a
    // polymorphic class of its own that a component class also derives from).
    template <class T, class Visit>
    void each(Visit visit) {
        static_assert(std::is_polymorphic_v<T>, "find by type looks for components or interfaces");
        const List& list = listOf(detail::typeQuerySlot<T>(), [](const Component& component) {
            if constexpr (std::is_same_v<T, Component>)
                return true;
            else
                return dynamic_cast<const T*>(&component) != nullptr;
        });
        for (const Entry& entry : list.entries)
            if (entry.component && !visit(*entry.component, as<T>(*entry.component))) return;
    }

private:
    // A listed component as its T: a plain cast down to a component class, a cross cast to an
    // interface (the list holds only components that implement it).
    template <class T>
    static T& as(Component& component) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T&>(component);
        else
            return dynamic_cast<T&>(component);
    }

    using Matches = bool (*)(const Component&);
    struct Entry {
        uint64_t serial;  // creation order; kept in a hole, so the entries stay sorted for search
        Component* component;  // null: a hole left by a removal
    };
    struct List {
        Matches matches = nullptr;  // null for the list of all components
        std::vector<Entry> entries;
        size_t holes = 0;
        // Every component of one class answers `matches` alike, so each class is asked once: a
        // scene's first find of a type looks at thousands of components of a few dozen classes.
        std::unordered_map<const ClassInfo*, bool> answers;
        bool admits(const Component& component);
    };
    const List& listOf(size_t slot, Matches matches);
    static void removeFrom(List& list, uint64_t serial);

    List all_;
    std::vector<std::unique_ptr<List>> byType_;  // by query slot; null until the type is asked for
    uint64_t nextSerial_ = 1;
};

}  // namespace kestrel
