#include "platform/core/hook_list.h"

#include <algorithm>

namespace kestrel {

size_t HookList::placeOf(uint64_t serial) const {
    // Behaviours mostly join in creation order (a scene's start, a template's), at the end.
    if (entries_.empty() || entries_.back().serial < serial) return entries_.size();
    auto found = std::lower_bound(entries_.begin(), entries_.end(), serial,
                                  [](const Entry& entry, uint64_t s) { return entry.serial < s; });
    return size_t(found - entries_.begin());
}

void HookList::add(Behaviour& behaviour, uint64_t serial) {
    const size_t place = placeOf(serial);
    if (place < entries_.size() && entries_[place].serial == serial) {
        assert(!entries_[place].behaviour && "a behaviour is listed once per hook");
        entries_[place].behaviour = &behaviour;  // back in the hole it left
        --holes_;
        return;
    }
    entries_.insert(entries_.begin() + std::ptrdiff_t(place), Entry{serial, &behaviour});
    // Joining before the pass's place moves the entry the pass is at one on; the pass stays on it.
    if (walking_ && place <= place_) ++place_;
}

void HookList::remove(uint64_t serial) {
    const size_t place = placeOf(serial);
    if (place == entries_.size() || entries_[place].serial != serial || !entries_[place].behaviour)
        return;
    entries_[place].behaviour = nullptr;
    if (++holes_ * 2 > entries_.size() && !walking_) squeeze();
}

void HookList::squeeze() {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.behaviour; });
    holes_ = 0;
}

}  // namespace kestrel
