/*
 * Tests a doubly linked list whose elements carry their own links, while the list holds only head,
 * tail and count. The walk helper checks the links and returns the order, so a test can compare
 * the whole list after a group of changes.
 */
#include "classlib/framework/dbl_list.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Walks the list both ways and checks the invariants of a well-formed list.
std::vector<WinDblListElem*> walk(const WinDblList& list) {
    std::vector<WinDblListElem*> forward;
    WinDblListElem* previous = nullptr;
    for (auto* e = list.head; e; e = e->next) {
        // Comparing prev at each step, and tail after the loop, checks the backward chain without
        // a second pass.
        EXPECT_EQ(e->prev, previous);
        EXPECT_EQ(e->linked, 1);
        forward.push_back(e);
        previous = e;
    }
    EXPECT_EQ(list.tail, previous);
    EXPECT_EQ(list.count, static_cast<int>(forward.size()));
    return forward;
}

TEST(WinDblList, AppendInsertAndRemove) {
    WinDblList list;
    WinDblListElem a, b, c, d;

    a.insert_into_list(list);
    EXPECT_EQ(list.head, &a);
    EXPECT_EQ(list.tail, &a);
    EXPECT_EQ(a.prev, nullptr);
    EXPECT_EQ(a.next, nullptr);
    EXPECT_EQ(list.count, 1);

    c.insert_into_list(list);
    // The second argument is the element to insert before: a, c becomes a, b, c, and then d, a, b,
    // c.
    b.insert_into_list(list, &c); // in the middle
    d.insert_into_list(list, &a); // in front of the head
    EXPECT_EQ(walk(list), (std::vector<WinDblListElem*>{&d, &a, &b, &c}));

    b.delete_from_list(list);
    EXPECT_EQ(b.linked, 0);
    EXPECT_EQ(b.prev, &a); // a removed element keeps its old links
    c.delete_from_list(list);
    d.delete_from_list(list);
    EXPECT_EQ(walk(list), (std::vector<WinDblListElem*>{&a}));

    // Removing the only element has to clear head and tail together.
    a.delete_from_list(list);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    EXPECT_EQ(list.count, 0);
}

TEST(WinDblList, ListsAreGlobalObjects) {
    auto* list = new WinDblList;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->head, nullptr);
    EXPECT_EQ(list->get_handle().Lock(), list);
    delete list;
}

} // namespace
