#pragma once

#include <memory>
#include <unordered_map>

namespace winsys {

// Objects handed out as handles, each owned here until it is given back. A handle the table
// never handed out, or one already given back, is refused instead of freed.
template <class T>
class HandleTable {
public:
    T* add(std::unique_ptr<T> object) {
        T* handle = object.get();
        if (handle)
            objects_.emplace(handle, std::move(object));
        return handle;
    }
    // Null for a handle the table does not hold.
    T* find(const void* handle) const {
        const auto it = objects_.find(static_cast<const T*>(handle));
        return it == objects_.end() ? nullptr : it->second.get();
    }
    // Gives the object back to the caller; null for a handle the table does not hold.
    std::unique_ptr<T> take(const void* handle) {
        const auto it = objects_.find(static_cast<const T*>(handle));
        if (it == objects_.end())
            return nullptr;
        std::unique_ptr<T> object = std::move(it->second);
        objects_.erase(it);
        return object;
    }

private:
    std::unordered_map<const T*, std::unique_ptr<T>> objects_;
};

} // namespace winsys
