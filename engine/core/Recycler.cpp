#include "engine/core/Recycler.h"

#include <algorithm>
#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TOWNGUARD_RECYCLE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOWNGUARD_RECYCLE 0
#endif
#endif
#ifndef TOWNGUARD_RECYCLE
#define TOWNGUARD_RECYCLE 1
#endif

namespace engine {

namespace {

constexpr std::size_t Classes = Recycler::MaxRecycled / Recycler::Granularity;

struct FreeBlock {
    FreeBlock* next;
};

// Blocks are aligned for any object, as operator new's are.
constexpr std::size_t ClassSize(std::size_t index) { return (index + 1) * Recycler::Granularity; }
static_assert(Recycler::Granularity % alignof(std::max_align_t) == 0);

// Trivially destructible on purpose: objects destroyed during the program's
// exit may still give their blocks back after the thread's own objects are
// gone, and the kept blocks go with the process.
thread_local std::array<FreeBlock*, Classes> heads{};

// A class with no free block gets a slab of them from the heap at once, so
// a battle whose crowd keeps growing (a pool that gains copies, a wave
// bigger than the last) asks the heap once per slab, not once per block.
// Each slab starts with a header that links it to the thread's other slabs:
// they stay reachable (a leak checker sees them) for as long as the thread.
// Each further slab of a class is twice the size of its last, up to a
// bound, so a class that keeps growing asks the heap a few times in all and
// never keeps more than about as many blocks again as it ever used.
constexpr std::size_t FirstSlabBytes = 8192;
constexpr std::size_t MostSlabBytes = 1 << 20;
struct alignas(std::max_align_t) SlabHeader {
    SlabHeader* next;
};
static_assert(sizeof(SlabHeader) % alignof(std::max_align_t) == 0);
thread_local SlabHeader* slabs = nullptr;

thread_local std::array<std::size_t, Classes> nextSlabBytes{};

FreeBlock* NewSlab(std::size_t index, std::size_t classSize) {
    std::size_t& bytes = nextSlabBytes[index];
    if (bytes == 0) bytes = FirstSlabBytes;
    const std::size_t count = std::max<std::size_t>(1, bytes / classSize);
    bytes = std::min(bytes * 2, MostSlabBytes);
    auto* header = static_cast<SlabHeader*>(::operator new(sizeof(SlabHeader) + count * classSize));
    header->next = slabs;
    slabs = header;
    auto* first = reinterpret_cast<unsigned char*>(header + 1);
    // Handed out from the front, the rest chained behind it.
    FreeBlock* rest = nullptr;
    for (std::size_t i = count; i-- > 1;) {
        auto* block = reinterpret_cast<FreeBlock*>(first + i * classSize);
        block->next = rest;
        rest = block;
    }
    auto* block = reinterpret_cast<FreeBlock*>(first);
    block->next = rest;
    return block;
}

std::size_t ClassOf(std::size_t size) { return (size + Recycler::Granularity - 1) / Recycler::Granularity - 1; }

}  // namespace

bool Recycler::Recycles() { return TOWNGUARD_RECYCLE != 0; }

void* Recycler::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (!TOWNGUARD_RECYCLE || size > MaxRecycled) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    FreeBlock*& head = heads[index];
    FreeBlock* block = head ? head : NewSlab(index, ClassSize(index));
    head = block->next;
    return block;
}

void Recycler::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0) size = 1;
    if (!TOWNGUARD_RECYCLE || size > MaxRecycled) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    FreeBlock*& head = heads[ClassOf(size)];
    block->next = head;
    head = block;
}

}  // namespace engine
