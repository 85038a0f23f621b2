#pragma once
// A list of registered items (the renderer's meshes, the audio sources, the navigation agents)
// that an item joins and leaves in constant time, however long the list: each item keeps its own
// place in the list, and a leaving item's place is taken by the last one. The order is that of
// joining until the first leave, and then no particular one; iteration is over a plain vector.
//
// The place lives in the item rather than in a map beside the list because tearing down a big
// scene removes every item once: a map lookup per removal then misses the cache twice (bucket
// and node), where the item being removed is already in hand. An item type offers its place as
// `IndexedListPlace& indexedListPlace(T&)`, found beside the type (components have one for the
// subsystem list they join), and an item is in one list at a time.

#include <cassert>
#include <cstddef>
#include <limits>
#include <vector>

namespace kestrel {

// An item's place in the list it is in; a copy of an item is in no list.
class IndexedListPlace {
public:
    IndexedListPlace() = default;
    IndexedListPlace(const IndexedListPlace&) {}
    IndexedListPlace& operator=(const IndexedListPlace&) { return *this; }

private:
    template <class>
    friend class IndexedList;
    static constexpr size_t kNowhere = std::numeric_limits<size_t>::max();
    size_t place_ = kNowhere;
};

template <class T>
class IndexedList {
public:
    IndexedList() = default;
    IndexedList(const IndexedList&) = delete;  // two lists would claim the same places
    IndexedList& operator=(const IndexedList&) = delete;

    // False (and nothing changes) when the item is in the list already.
    bool add(T& item) {
        if (contains(item)) return false;
        size_t& place = placeOf(item);
        assert(place == IndexedListPlace::kNowhere && "an item is in one list at a time");
        place = items_.size();
        items_.push_back(&item);
        return true;
    }
    // False when the item is not in the list.
    bool remove(T& item) {
        if (!contains(item)) return false;
        size_t& place = placeOf(item);
        if (place + 1 != items_.size()) {
            items_[place] = items_.back();
            placeOf(*items_[place]) = place;
        }
        items_.pop_back();
        place = IndexedListPlace::kNowhere;
        return true;
    }
    bool contains(const T& item) const {
        const size_t place = placeOf(const_cast<T&>(item));
        return place < items_.size() && items_[place] == &item;
    }
    // Empties the list and hands over what it held, in its order.
    std::vector<T*> takeAll() {
        for (T* item : items_)
            placeOf(*item) = IndexedListPlace::kNowhere;
        std::vector<T*> taken;
        taken.swap(items_);
        return taken;
    }

    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    T* operator[](size_t i) const { return items_[i]; }

private:
    static size_t& placeOf(T& item) { return indexedListPlace(item).place_; }

    std::vector<T*> items_;
};

}  // namespace kestrel
