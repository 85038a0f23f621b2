// The subsystems' lists of registered items: an item that leaves hands its place to the last
// one, which must then be found (and be able to leave) at its new place.

#include "platform/core/indexed_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kestrel {
namespace {

// The place is stored inside the item and the list hands out pointers to its items, so an Item
// must stay at one address for as long as it is listed.
struct Item {
    explicit Item(int number = 0) : id(number) {}
    int id;
    IndexedListPlace place;
};
IndexedListPlace& indexedListPlace(Item& item) {
    return item.place;
}

std::vector<int> idsOf(const IndexedList<Item>& list) {
    std::vector<int> ids;
    for (const Item* item : list)
        ids.push_back(item->id);
    return ids;
}

TEST(IndexedList, LeavingInAnyOrderKeepsEveryOtherItemFindable) {
    struct Case {
        const char* name;
        std::vector<int> leaving;  // ids, in the order they leave
    };
    // Each row is a different order of holes. In the third, 2 leaves and 4 takes its slot, giving
    // 0 1 4 3; then 4 leaves from that slot, which works only if its place was updated by the
    // move.
    const Case cases[] = {
        {"the last first", {4, 3, 2, 1, 0}},
        {"the first first", {0, 1, 2, 3, 4}},
        {"the middle, then the one moved into it", {2, 4, 0, 3, 1}},
        {"alternately", {1, 3, 0, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sized once and never grown: a reallocation would leave the list pointing at freed items.
        std::vector<Item> items(5);
        IndexedList<Item> list;
        for (int i = 0; i < 5; ++i) {
            items[size_t(i)].id = i;
            ASSERT_TRUE(list.add(items[size_t(i)]));
        }
        EXPECT_EQ(idsOf(list), (std::vector<int>{0, 1, 2, 3, 4}));  // joining order
        std::vector<int> left;
        for (int id : c.leaving) {
            ASSERT_TRUE(list.remove(items[size_t(id)])) << "item " << id;
            left.push_back(id);
            EXPECT_FALSE(list.contains(items[size_t(id)]));
            EXPECT_FALSE(list.remove(items[size_t(id)])) << "item " << id << " left twice";
            // All five items are checked after every departure, because a stale place would show
            // in the item that was moved, not in the one that left.
            for (const Item& item : items) {
                const bool gone = std::count(left.begin(), left.end(), item.id) != 0;
                EXPECT_EQ(list.contains(item), !gone) << "item " << item.id;
            }
            EXPECT_EQ(list.size(), items.size() - left.size());
        }
        EXPECT_TRUE(list.empty());
    }
}

TEST(IndexedList, AnItemJoinsOnceAndMayJoinAgainAfterLeaving) {
    Item a(1), b(2);
    IndexedList<Item> list;
    EXPECT_TRUE(list.add(a));
    EXPECT_FALSE(list.add(a));
    EXPECT_FALSE(list.remove(b));  // never joined
    EXPECT_TRUE(list.add(b));
    EXPECT_TRUE(list.remove(a));
    EXPECT_TRUE(list.add(a));
    // Item 2 moved into the first slot when item 1 left, so item 1 rejoins behind it.
    EXPECT_EQ(idsOf(list), (std::vector<int>{2, 1}));
}

TEST(IndexedList, TakingAllLeavesTheItemsFreeToJoinAnotherList) {
    std::vector<Item> items(3);
    IndexedList<Item> first, second;
    for (Item& item : items)
        first.add(item);
    // The early leaver makes takeAll work on a list that was already reordered, and shows below
    // that both ways of leaving free an item.
    first.remove(items[0]);
    const std::vector<Item*> taken = first.takeAll();
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_TRUE(first.empty());
    for (Item* item : taken) {
        EXPECT_FALSE(first.contains(*item));
        EXPECT_TRUE(second.add(*item));
    }
    EXPECT_TRUE(second.add(items[0]));
    EXPECT_EQ(second.size(), 3u);
}

TEST(IndexedList, ACopyOfAnItemIsInNoList) {
    Item original(7);
    IndexedList<Item> list;
    list.add(original);
    // The implicit copy constructor copies the place along with the id. The copy must still count
    // as unlisted, or removing it could disturb the original's slot.
    Item copy = original;
    EXPECT_FALSE(list.contains(copy));
    EXPECT_TRUE(list.add(copy));
    EXPECT_TRUE(list.contains(original));
}

}  // namespace
}  // namespace kestrel
