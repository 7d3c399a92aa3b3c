#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "classlib/framework/global_stor.h"

// A chain of 4096-byte blocks from which records, list elements and texts are cut with no
// per-piece bookkeeping, released all at once when the budget is closed.
class HeapStore : public WinGlobalStor {
public:
    static constexpr int kBlockSize = 4096;

    HeapStore() = default;
    // Releases this block and every block after it.
    ~HeapStore();
    HeapStore(const HeapStore&) = delete;
    HeapStore& operator=(const HeapStore&) = delete;

    // n bytes from the first block of the chain that has room, starting at a multiple of
    // `align` so that any object can be placed there; null when no block can be had or n
    // is more than a block holds. Texts ask with align 1 and pack tightly.
    void* GetStore(int n, std::size_t align = alignof(std::max_align_t));

    std::unique_ptr<HeapStore> next;
    std::int16_t left = kBlockSize;
    alignas(std::max_align_t) unsigned char data[kBlockSize];
};

using HeapStorePtr = std::unique_ptr<HeapStore>;

// A new, empty store; null when memory is exhausted.
HeapStorePtr makeHeapStore();
