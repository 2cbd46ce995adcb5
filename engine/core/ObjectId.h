#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace engine {

// Who an object is: a slot of the id table and that slot's generation. Two
// objects of one run do not share an id (a slot would have to be reused four
// billion times), even when the second is made at the first one's address,
// so handles, event owners, routines, tweens and the renderer's and audio
// caches all key on it. Zero is no object.
enum class ObjectId : uint64_t { None = 0 };

// The id table. An id is live from the object's making until Destroy is
// called on it (or it is freed without one); its slot is handed out again,
// under the next generation, only once the object is really gone. Objects
// are made and destroyed on the main thread; liveness may be read anywhere.
class ObjectIds {
public:
    static constexpr uint32_t ChunkBits = 12;
    static constexpr uint32_t ChunkSize = 1u << ChunkBits;
    static constexpr uint32_t MaxChunks = 1u << 12;  // 16 million objects at once

    static ObjectId Acquire();
    // The id reads dead from now on (its object is on its way out).
    static void Retire(ObjectId id);
    // The object is gone: retires the id if need be and frees its slot.
    static void Release(ObjectId id);

    static bool IsLive(ObjectId id) {
        const auto v = static_cast<uint64_t>(id);
        const auto generation = static_cast<uint32_t>(v >> 32);
        if (generation == 0) return false;
        const auto slot = static_cast<uint32_t>(v);
        const std::atomic<uint32_t>* chunk = _chunks[slot >> ChunkBits].load(std::memory_order_acquire);
        return chunk[slot & (ChunkSize - 1)].load(std::memory_order_relaxed) == generation;
    }

private:
    static std::atomic<uint32_t>& Generation(uint32_t slot) {
        return _chunks[slot >> ChunkBits].load(std::memory_order_acquire)[slot & (ChunkSize - 1)];
    }
    // Chunks are never moved or freed, so a reader needs no lock (on the
    // usual machines both loads are plain reads).
    static inline std::atomic<std::atomic<uint32_t>*> _chunks[MaxChunks] = {};
};

}  // namespace engine
