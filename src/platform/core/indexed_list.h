#pragma once
// A list of registered items (the renderer's meshes, the audio sources, the navigation agents)
// that an item joins and leaves in constant time, however long the list: each item's place is
// kept, and a leaving item's place is taken by the last one. The order is that of joining until
// the first leave, and then no particular one; iteration is over a plain vector.

#include <cassert>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace kestrel {

template <class T>
class IndexedList {
public:
    // False (and nothing changes) when the item is in the list already.
    bool add(T& item) {
        if (!places_.try_emplace(&item, items_.size()).second) return false;
        items_.push_back(&item);
        return true;
    }
    // False when the item is not in the list.
    bool remove(T& item) {
        const auto found = places_.find(&item);
        if (found == places_.end()) return false;
        const size_t place = found->second;
        places_.erase(found);
        if (place + 1 != items_.size()) {
            items_[place] = items_.back();
            places_[items_[place]] = place;
        }
        items_.pop_back();
        return true;
    }
    bool contains(const T& item) const { return places_.count(const_cast<T*>(&item)) != 0; }

    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    T* operator[](size_t i) const { return items_[i]; }

private:
    std::vector<T*> items_;
    std::unordered_map<T*, size_t> places_;
};

}  // namespace kestrel
