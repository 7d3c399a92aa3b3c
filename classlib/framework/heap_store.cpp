#include "classlib/framework/heap_store.h"

#include <utility>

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
    for (HeapStore* block = this;; block = block->next.get()) {
        const int pad = paddingFor(*block, align);
        if (block->left >= pad + n) {
            unsigned char* piece = block->data + (kBlockSize - block->left) + pad;
            block->left = static_cast<std::int16_t>(block->left - pad - n);
            return piece;
        }
        if (!block->next) {
            block->next = makeHeapStore();
            if (!block->next)
                return nullptr;
        }
    }
}

HeapStore::~HeapStore() {
    // Each block's successor is taken before the block goes: a long chain is released in a
    // loop, never by a recursion as deep as the chain.
    while (next)
        next = std::move(next->next);
}

HeapStorePtr makeHeapStore() {
    // Zero-filled by the allocator, so the data need no initialising; null when memory is
    // exhausted (the allocator returns null rather than throwing).
    return std::make_unique_for_overwrite<HeapStore>();
}
