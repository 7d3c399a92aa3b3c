#include "platform/core/heap_growth.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace winsys {

namespace {

#if defined(__GLIBC__)
// The C library's own defaults, restored afterwards.
constexpr int kDefaultTopPad = 128 * 1024;
constexpr int kDefaultMmapThreshold = 128 * 1024;
// Below this a load is small enough that the faults do not matter.
constexpr std::size_t kWorthIt = 2 * 1024 * 1024;
constexpr std::size_t kMostPad = 256 * 1024 * 1024;
constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
constexpr std::size_t kSmallPage = 4096;
#endif

} // namespace

HeapGrowth::HeapGrowth([[maybe_unused]] std::size_t expected) {
#if defined(__GLIBC__)
    if (expected < kWorthIt)
        return;
    const std::size_t pad = std::min(expected, kMostPad);
    mallopt(M_TOP_PAD, static_cast<int>(pad));
    const std::size_t mmapThreshold = std::min<std::size_t>(pad, 32 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(mmapThreshold));
    active_ = true;
    // An allocation larger than the heap has free makes it grow by the pad besides; once it is
    // given back, the top of the heap is what the load's objects come from. A filler up to the
    // next huge page boundary keeps them from sharing a huge page with what came before.
    // (Just below the size that the allocator would map apart from the heap.)
    const std::size_t probeSize = mmapThreshold - kSmallPage;
    void* probe = std::malloc(probeSize);
    const auto low = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    const std::uintptr_t start = (low + kHugePage - 1) & ~(kHugePage - 1);
    // The allocator wrote the header of the chunk after the probe, and that page was faulted
    // in as a small page: the huge page around it could no longer be had, so the advice ends
    // below it. No other page of the probe was touched.
    const std::uintptr_t end = (low + probeSize) & ~(kHugePage - 1);
    const auto high = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    // Only the heap of the C library's own allocator is advised (a sanitizer's allocator
    // places blocks elsewhere).
    if (!probe || end <= start || high < end || high - low > 3 * pad)
        return;
    constexpr std::uintptr_t kChunkHeader = 2 * sizeof(std::size_t);
    if (start - low > 2 * kChunkHeader)
        filler_ = std::malloc(start - low - 2 * kChunkHeader);
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#endif
}

HeapGrowth::~HeapGrowth() {
#if defined(__GLIBC__)
    if (!active_)
        return;
    std::free(filler_);
    mallopt(M_TOP_PAD, kDefaultTopPad);
    mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
#endif
}

} // namespace winsys
