/*
 * Hands out table slots from a free list linked through nextFree, where 0 ends the list; remove
 * pushes a slot on the front, so add reuses the latest freed first.
 */
#include "platform/core/handle.h"

#include <cstdlib>

namespace kestrel {

Handle HandleTable::add(Object* object) {
    if (freeHead_ == 0) {
        if (size_ == 0) size_ = 1;  // slot 0 stays the null handle
        if (size_ == capacity_ || capacity_ == 0) {
            uint32_t capacity = capacity_ ? capacity_ * 2 : 1024;
            auto* grown = static_cast<Slot*>(std::realloc(slots_, sizeof(Slot) * capacity));
            assert(grown && "out of memory growing the handle table");
            // realloc leaves the added slots uninitialised, so each gets its starting generation
            // here.
            for (uint32_t i = capacity_; i < capacity; ++i)
                grown[i] = Slot{};
            slots_ = grown;
            capacity_ = capacity;
        }
        freeHead_ = size_++;
        slots_[freeHead_].nextFree = 0;
    }
    uint32_t index = freeHead_;
    Slot& slot = slots_[index];
    freeHead_ = slot.nextFree;
    slot.object = object;
    return Handle{index, slot.generation};
}

void HandleTable::remove(Handle handle) {
    if (handle.index == 0 || handle.index >= size_) return;
    Slot& slot = slots_[handle.index];
    // A repeated remove stops here; pushing the slot twice would give two objects the same index.
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    slot.nextFree = freeHead_;
    freeHead_ = handle.index;
}

}  // namespace kestrel
