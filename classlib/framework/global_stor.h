#pragma once

#include <cstddef>

// Objects that live in a zero-filled block of their own, with an address that never moves
// for the object's life.
class WinHandle {
public:
    WinHandle() = default;
    explicit WinHandle(void* block) : handle(block) {}

    // The block's memory; blocks stay locked, so this is always the object's address.
    void* Lock();
    int Unlock();

    void* handle = nullptr;
};

class WinGlobalStor {
public:
    // Declared noexcept so that a new-expression tests for null instead of constructing on it.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    WinHandle get_handle() const { return WinHandle(const_cast<WinGlobalStor*>(this)); }
    void Unlock() {}
};
