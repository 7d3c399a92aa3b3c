#pragma once

#include <cstddef>

// While a HeapGrowth lives, the heap grows for the many small objects of a large load in a few
// steps of about `expected` bytes, on huge pages where the system offers them (as the C
// library's glibc.malloc.hugetlb=1 tunable does), and large buffers come from the heap too.
// Every fresh 4 KB page costs a fault when first touched, and on a virtual machine the faults
// of a 32,000-transaction budget cost several times the reading of it. Nothing changes in what
// is allocated; only where from. Without glibc, or under a sanitizer's allocator, it does
// nothing.
namespace winsys {

class HeapGrowth {
public:
    explicit HeapGrowth(std::size_t expected);
    ~HeapGrowth();
    HeapGrowth(const HeapGrowth&) = delete;
    HeapGrowth& operator=(const HeapGrowth&) = delete;

private:
    bool active_ = false;
    void* filler_ = nullptr;
};

} // namespace winsys
