/*
 * Tests a store that cuts pieces from fixed-size blocks and chains another block when no earlier
 * one has room. The second argument of GetStore is the alignment: 1 packs pieces tightly, while
 * the default suits any object. The tests read data, left and next directly to see which block
 * served a request.
 */
#include "classlib/framework/heap_store.h"

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Only meaningful for a piece cut from this very block, as both pointers must lie in the same
// array.
std::ptrdiff_t offsetIn(const HeapStore& block, const void* piece) {
    return static_cast<const unsigned char*>(piece) - block.data;
}

TEST(HeapStore, WholeBlockThenSecondBlock) {
    auto store = makeHeapStore();
    void* whole = store->GetStore(HeapStore::kBlockSize);
    EXPECT_EQ(whole, store->data);
    EXPECT_EQ(store->left, 0);
    EXPECT_EQ(store->next, nullptr);

    void* one = store->GetStore(1, 1);
    ASSERT_NE(store->next, nullptr);
    EXPECT_EQ(one, store->next->data);
}

TEST(HeapStore, FirstFitServesEarlierBlocksFirst) {
    auto store = makeHeapStore();
    store->GetStore(HeapStore::kBlockSize - 10, 1);
    store->GetStore(HeapStore::kBlockSize, 1); // fills a second block
    ASSERT_NE(store->next, nullptr);
    EXPECT_EQ(store->next->left, 0);

    void* small = store->GetStore(8, 1);
    EXPECT_EQ(offsetIn(*store, small), HeapStore::kBlockSize - 10);
    EXPECT_EQ(store->left, 2);

    // The blocks have 2 and 0 bytes left, so 20 bytes need a third block.
    store->GetStore(20, 1);
    ASSERT_NE(store->next->next, nullptr);
    EXPECT_EQ(store->next->next->left, HeapStore::kBlockSize - 20);
}

TEST(HeapStore, PiecesAreAlignedForAnyObject) {
    auto store = makeHeapStore();
    store->GetStore(3, 1);
    void* record = store->GetStore(24);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(record) % alignof(std::max_align_t), 0u);
    // Three bytes are used, so the record moves up to the next multiple of 16. It ends at 16 + 24
    // = 40, where the text starts without a gap.
    EXPECT_EQ(offsetIn(*store, record), 16);
    // A text cut after it packs tightly.
    void* text = store->GetStore(5, 1);
    EXPECT_EQ(offsetIn(*store, text), 40);
}

TEST(HeapStore, PiecesAreZeroFilledAndRequestsTooLargeAreRefused) {
    auto store = makeHeapStore();
    auto* piece = static_cast<unsigned char*>(store->GetStore(HeapStore::kBlockSize));
    for (int i = 0; i < HeapStore::kBlockSize; ++i)
        ASSERT_EQ(piece[i], 0) << i;
    // A piece has to fit in one block, so a larger request gets null instead of a longer chain.
    EXPECT_EQ(store->GetStore(HeapStore::kBlockSize + 1), nullptr);
    EXPECT_EQ(store->GetStore(-1), nullptr);
}

TEST(HeapStore, FreeReleasesLongChains) {
    // ASan's leak check proves every block goes; the loop proves a long chain is no problem.
    auto store = makeHeapStore();
    // Each request takes a full block, so the chain grows with every pass.
    for (int i = 0; i < 2000; ++i)
        std::memset(store->GetStore(HeapStore::kBlockSize), 0xAB, HeapStore::kBlockSize);
    store.reset();
}

} // namespace
