#include "classlib/framework/global_stor.h"

#include <cstdlib>

void* WinHandle::Lock() {
    return handle;
}

int WinHandle::Unlock() {
    return 0;
}

// Zero-filled as the global heap gave it; null (not an exception) when memory is exhausted,
// so that callers show "Insufficient Storage" instead of dying.
void* WinGlobalStor::operator new(std::size_t size) noexcept {
    return std::calloc(1, size ? size : 1);
}

void WinGlobalStor::operator delete(void* p) noexcept {
    std::free(p);
}
