#include "engine/core/Handle.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Slots handed back, reused last-in first-out, and the first never used.
// Guarded by a spin flag: making and removing objects is the main thread's,
// but a flag costs next to nothing and keeps a stray worker from corrupting
// the list.
// Never freed, so an object that outlives static destruction can still go.
std::vector<uint32_t>& FreeSlots() {
    static auto* slots = new std::vector<uint32_t>();
    return *slots;
}
uint32_t g_nextSlot = 0;
std::atomic_flag g_lock = ATOMIC_FLAG_INIT;

struct Lock {
    Lock() {
        while (g_lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Lock() { g_lock.clear(std::memory_order_release); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

uint32_t SlotOf(ObjectId id) { return static_cast<uint32_t>(static_cast<uint64_t>(id)); }
uint32_t GenerationOf(ObjectId id) { return static_cast<uint32_t>(static_cast<uint64_t>(id) >> 32); }

}  // namespace

ObjectId ObjectIds::Acquire() {
    Lock lock;
    uint32_t slot = 0;
    std::vector<uint32_t>& free = FreeSlots();
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = g_nextSlot;
        const uint32_t chunk = slot >> ChunkBits;
        if (chunk >= MaxChunks) {
            std::fputs("engine: more objects at once than the id table holds\n", stderr);
            std::abort();
        }
        if (!_chunks[chunk].load(std::memory_order_relaxed)) {
            auto* fresh = new std::atomic<uint32_t>[ChunkSize];
            for (uint32_t i = 0; i < ChunkSize; ++i) fresh[i].store(1, std::memory_order_relaxed);
            _chunks[chunk].store(fresh, std::memory_order_release);
            // Never more free slots than slots: room for all of them now, so
            // giving one back never grows the list.
            free.reserve(static_cast<size_t>(chunk + 1) * ChunkSize);
        }
        ++g_nextSlot;
    }
    const uint32_t generation = Generation(slot).load(std::memory_order_relaxed);
    return static_cast<ObjectId>((static_cast<uint64_t>(generation) << 32) | slot);
}

void ObjectIds::Retire(ObjectId id) {
    const uint32_t generation = GenerationOf(id);
    if (generation == 0) return;
    const uint32_t slot = SlotOf(id);
    std::atomic<uint32_t>& current = Generation(slot);
    if (current.load(std::memory_order_relaxed) != generation) return;  // retired already
    // Generation 0 means "no object"; a slot that wraps around skips it.
    const uint32_t next = generation + 1 == 0 ? 1 : generation + 1;
    current.store(next, std::memory_order_relaxed);
}

void ObjectIds::Release(ObjectId id) {
    if (GenerationOf(id) == 0) return;
    Retire(id);
    Lock lock;
    FreeSlots().push_back(SlotOf(id));
}

void FailDeadHandle(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::fprintf(stderr, "engine: a Handle<%s> was used after its object was destroyed (or was never set)\n",
                 status == 0 && name ? name.get() : type.name());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
