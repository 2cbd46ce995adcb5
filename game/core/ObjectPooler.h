#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Recycler.h"
#include "game/core/ObjectPoolItem.h"

#include "engine/core/Tween.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace game {

// Keeps sleeping copies of the short-lived effects (flashes, sparks,
// explosions, coins) so a hand-out only moves and wakes an existing object.
// A copy is free exactly while it is inactive; it goes back to sleep
// `disableTime` seconds of game time after its hand-out. The pool never
// destroys a copy; every copy is a child of the pool's object.
class ObjectPooler : public engine::Behaviour {
public:
    // The pool's lists grow while a battle still reaches its busiest; their
    // storage comes from the recycler, not the heap, mid-battle.
    using CopyList = std::vector<engine::Handle<engine::GameObject>, engine::RecyclingAllocator<engine::Handle<engine::GameObject>>>;

    // How effects with particles are restarted and cleared: the engine's
    // particle systems by default; tests may put in their own.
    struct ParticleControl {
        // Whether this object itself carries a particle system.
        std::function<bool(engine::GameObject&)> Has;
        // Stops the object's system if it plays (with its children), sets
        // its time to 0 and plays it.
        std::function<void(engine::GameObject&)> Restart;
        // Clears the object's system and its children's.
        std::function<void(engine::GameObject&)> Clear;
    };
    static ParticleControl Particles;

    // The pool most recently created.
    static inline engine::Handle<ObjectPooler> Instance;

    // The rows, in row order: rows configured in the scene first, then rows
    // added at run time.
    std::vector<ObjectPoolItem> itemsToPool;
    // Entry i holds every copy made for row i, in creation order; it only
    // grows. (A deque, so a reference to a row stays valid as rows are added.)
    std::deque<CopyList> pooledObjectsList;
    // The copy list of the row filled last.
    CopyList* pooledObjects = nullptr;
    // Entry i is where the next search in row i starts.
    std::vector<int> positions;

    // Fills every configured row.
    void Awake() override;

    // A copy of `objectToPool` placed at the position and rotation of `tf`,
    // woken, and put back to sleep `disableTime` seconds later. A template
    // with no row gets one (of two copies, which may grow), so this yields a
    // copy unless its row is configured not to grow and is all in use.
    engine::GameObject* GetPooledObject(const engine::Template* objectToPool, const engine::Transform& tf,
                                        float disableTime);
    engine::GameObject* GetPooledObject(const engine::Template* objectToPool, const engine::Transform* tf,
                                        float disableTime);
    // The same for row `index`; null when the row has no free copy from its
    // search start on and may not grow.
    engine::GameObject* GetPooledObject(int index, const engine::Transform& tf, float disableTime);
    engine::GameObject* GetPooledObject(int index, const engine::Transform* tf, float disableTime);

    // Appends a row for `objectToPool`, fills it, returns its index.
    int AddObject(const engine::Template* objectToPool, int amount, bool expand);
    // Row `index`'s own copy list.
    CopyList& GetAllPooledObjects(int index);
    // Fills row `index` with its copies.
    void ObjectPoolItemToPooledObject(int index);

    // Scale every hand-out applies to the copy's current scale.
    static constexpr float HandOutScale = 0.3f;

private:
    engine::GameObject* MakeCopy(const engine::Template& objectToPool, size_t row, size_t index);
    bool IsRow(int index) const;
    static void RestartParticles(engine::GameObject& copy);
    static void Release(const engine::Handle<engine::GameObject>& copy);

    // Which copies of a row may be free, kept up to date by a small
    // behaviour on each copy (it hears the copy sleep, wake and go), so a
    // hand-out finds the first free copy from the search start in a few
    // word operations instead of walking the copies in use. A set bit is
    // checked before the copy is handed out; every free copy has its bit set.
    class FreeCopies {
    public:
        void Set(size_t i);
        void Clear(size_t i);
        // The first set bit at or after `from`, or npos.
        size_t Next(size_t from) const;
        static constexpr size_t npos = static_cast<size_t>(-1);

    private:
        std::vector<uint64_t, engine::RecyclingAllocator<uint64_t>> _words;
        std::vector<uint64_t, engine::RecyclingAllocator<uint64_t>> _nonEmpty;  // bit w: word w has a set bit
    };
    friend class PooledCopy;
    void MarkFree(size_t row, size_t index, bool free);
    std::deque<FreeCopies> _free;

    // The pending release of each copy handed out, by row and copy, as the
    // copy lists are. A copy that something else put to sleep early can be
    // handed out again; its old release must not cut the new hand-out short.
    std::deque<std::vector<engine::Tween, engine::RecyclingAllocator<engine::Tween>>> _releases;
};

}  // namespace game
