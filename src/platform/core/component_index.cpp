/*
 * Keeps one list of all components, sorted by serial, and one for each type asked for. Adding
 * appends to the lists that admit the component; removing finds it by serial and leaves a hole to
 * be squeezed out later. The first query of a type has listOf build its list from the full one.
 */
#include "platform/core/component_index.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace kestrel {

namespace detail {
// Numbers are shared program-wide, also with the engine's subsystem lookup, so byType_ can have
// null gaps.
size_t nextTypeQuerySlot() {
    static size_t next = 0;
    return next++;
}
}  // namespace detail

void ComponentIndex::add(Component& component) {
    assert(component.indexSerial_ == 0 && "a component joins the find-by-type index once");
    component.indexSerial_ = nextSerial_++;
    const Entry entry{component.indexSerial_, &component};
    all_.entries.push_back(entry);
    for (auto& list : byType_)
        if (list && list->admits(component)) list->entries.push_back(entry);
}

void ComponentIndex::remove(Component& component) {
    const uint64_t serial = std::exchange(component.indexSerial_, 0);
    if (serial == 0) return;  // never indexed
    removeFrom(all_, serial);
    for (auto& list : byType_)
        if (list) removeFrom(*list, serial);
}

void ComponentIndex::removeFrom(List& list, uint64_t serial) {
    auto found = std::lower_bound(list.entries.begin(), list.entries.end(), serial,
                                  [](const Entry& entry, uint64_t s) { return entry.serial < s; });
    if (found == list.entries.end() || found->serial != serial || !found->component) return;
    found->component = nullptr;
    // Squeezing the holes out once they are half the list keeps each removal cheap on average
    // and a query's walk at most twice the live entries.
    if (++list.holes * 2 > list.entries.size()) {
        // With ten entries the fifth hole stays, as 10 is not above 10; the sixth gives 12 and
        // leaves the four live entries, still in serial order.
        std::erase_if(list.entries, [](const Entry& entry) { return !entry.component; });
        list.holes = 0;
    }
}

bool ComponentIndex::List::admits(const Component& component) {
    auto [answer, asked] = answers.try_emplace(&component.classInfo(), false);
    // The insertion flag is true just for a class not met before; the placeholder false is then
    // replaced by the real answer.
    if (asked) answer->second = matches(component);
    return answer->second;
}

const ComponentIndex::List& ComponentIndex::listOf(size_t slot, Matches matches) {
    if (slot < byType_.size() && byType_[slot]) return *byType_[slot];
    if (slot >= byType_.size()) byType_.resize(slot + 1);
    auto list = std::make_unique<List>();
    list->matches = matches;
    for (const Entry& entry : all_.entries)
        if (entry.component && list->admits(*entry.component)) list->entries.push_back(entry);
    byType_[slot] = std::move(list);
    return *byType_[slot];
}

}  // namespace kestrel
