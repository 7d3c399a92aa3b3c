#include "classlib/framework/heap_store.h"

#include <new>

namespace {

// Padding needed in front of the next free byte of `block` so that it meets `align`.
int paddingFor(const HeapStore& block, std::size_t align) {
    const std::size_t used = static_cast<std::size_t>(HeapStore::kBlockSize - block.left);
    const auto address = reinterpret_cast<std::uintptr_t>(block.data) + used;
    const std::size_t rem = align > 1 ? address % align : 0;
    return rem ? static_cast<int>(align - rem) : 0;
}

} // namespace

void* HeapStore::GetStore(int n, std::size_t align) {
    if (n < 0 || n > kBlockSize || align == 0 || (align & (align - 1)) != 0 ||
        align > alignof(std::max_align_t))
        return nullptr;
    // First fit over the chain, walked as a loop so that a long chain cannot exhaust the stack.
    for (HeapStore* block = this;; block = block->next) {
        const int pad = paddingFor(*block, align);
        if (block->left >= pad + n) {
            unsigned char* piece = block->data + (kBlockSize - block->left) + pad;
            block->left = static_cast<std::int16_t>(block->left - pad - n);
            return piece;
        }
        if (!block->next) {
            block->next = new HeapStore;
            if (!block->next)
                return nullptr;
        }
    }
}

void HeapStore::Free() {
    // From the start of the chain, each block's successor taken before the block goes.
    HeapStore* block = this;
    while (block) {
        HeapStore* following = block->next;
        delete block;
        block = following;
    }
}

HeapStorePtr makeHeapStore() {
    return HeapStorePtr(new HeapStore);
}
