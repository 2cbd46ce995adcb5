#pragma once

#include <cstddef>
#include <memory>

namespace engine {

// Memory for small objects that a running battle makes and drops all the
// time (routine frames, tweens): a freed block is kept by its size class and
// handed out again, so the steady game loop never goes to the heap for them.
// A size class short of blocks takes a slab of them from the heap at once.
// Each thread has its own blocks; kept blocks are few (as many as were ever
// alive at once, rounded up to a slab) and last until the thread ends.
class Recycler {
public:
    static constexpr std::size_t Granularity = 32;
    // Up to a burst of particles or a pool row's lists.
    static constexpr std::size_t MaxRecycled = 4096;

    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
    // False under AddressSanitizer, where every block goes back to the heap
    // so that a use after free is still caught.
    static bool Recycles();
};

// A standard allocator on the recycler, for std::allocate_shared.
template <class T>
struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Recycler::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Recycler::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept { return true; }
};

template <class T, class... Args>
std::shared_ptr<T> MakeRecycled(Args&&... args) {
    return std::allocate_shared<T>(RecyclingAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace engine
