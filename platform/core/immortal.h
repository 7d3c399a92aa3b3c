#pragma once

#include <memory>
#include <new>
#include <utility>

namespace winsys {

// An object made where it is declared (a function-local static) and never destroyed: for the
// window system's tables, which handles released while the program ends must still find
// whatever order the statics are destroyed in.
template <class T>
class Immortal {
public:
    template <class... Args>
    explicit Immortal(Args&&... args) {
        std::construct_at(reinterpret_cast<T*>(storage_), std::forward<Args>(args)...);
    }
    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& operator*() { return *object(); }
    T* operator->() { return object(); }
    T* get() { return object(); }

private:
    T* object() { return std::launder(reinterpret_cast<T*>(storage_)); }

    alignas(T) unsigned char storage_[sizeof(T)];
};

} // namespace winsys
