// Handles: freed slots are reused, and the generation keeps a stale handle from reading the
// object that took its slot.

#include "platform/core/handle.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace kestrel {
namespace {

struct Thing : Object {};

TEST(Handle, AStaleHandleToAReusedSlotReadsAsNone) {
    std::vector<std::unique_ptr<Thing>> things;
    for (int i = 0; i < 4; ++i)
        things.push_back(std::make_unique<Thing>());
    std::set<uint32_t> freed;
    std::vector<Handle> stale;
    for (auto& thing : things) {
        // Slot numbers and handles are noted while the objects live, because clear() destroys
        // them.
        freed.insert(thing->handle().index);
        stale.push_back(thing->handle());
    }
    Ref<Thing> ref(things[1].get());
    things.clear();

    std::vector<std::unique_ptr<Thing>> successors;
    for (int i = 0; i < 4; ++i) {
        successors.push_back(std::make_unique<Thing>());
        // Checks membership rather than a matching position, so freed slots may be handed out in
        // any order.
        EXPECT_TRUE(freed.contains(successors.back()->handle().index))
            << "a new object takes a freed slot before the table grows";
    }
    // Resolved only after the successors exist: each slot is occupied again, so an index check
    // alone would return the wrong object.
    for (Handle old : stale)
        EXPECT_EQ(HandleTable::resolve(old), nullptr);
    EXPECT_EQ(ref.get(), nullptr) << "a reference to the first owner of a slot stays empty";
    // The new handles must resolve to their own objects, which a table that refused reused slots
    // altogether would fail.
    for (auto& successor : successors)
        EXPECT_EQ(HandleTable::resolve(successor->handle()), successor.get());
}

}  // namespace
}  // namespace kestrel
