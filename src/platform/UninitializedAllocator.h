#pragma once
// Storage whose growth does not zero the new elements: code that writes every
// element anyway (a decoder filling its picture, the level reader filling
// whole layers) need not pay for clearing millions of bytes first. A value
// given explicitly is still written.
#include <memory>
#include <utility>

namespace tsl {

template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* place) noexcept
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

} // namespace tsl
