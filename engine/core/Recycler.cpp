#include "engine/core/Recycler.h"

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

std::size_t ClassOf(std::size_t size) { return (size + Recycler::Granularity - 1) / Recycler::Granularity - 1; }

}  // namespace

bool Recycler::Recycles() { return TOWNGUARD_RECYCLE != 0; }

void* Recycler::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (!TOWNGUARD_RECYCLE || size > MaxRecycled) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    FreeBlock*& head = heads[index];
    if (FreeBlock* block = head) {
        head = block->next;
        return block;
    }
    return ::operator new(ClassSize(index));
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
