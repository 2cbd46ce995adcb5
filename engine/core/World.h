#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Recycler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;
class GameObject;
class RoutineScheduler;
class Transform;

// Owns every object of the running game and drives the behaviours' lifecycle.
// One world exists at a time; the engine makes it current.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    GameObject* CreateObject(std::string_view name, Transform* parent);
    // Handles to the target, and to everything under it, read empty at once;
    // the removal itself (OnDisable, OnDestroy, freeing) runs at the end of
    // the frame. With a `delay`, all of it waits that many seconds of game
    // time.
    void Destroy(Object* target, float delay = 0.0f);
    void DontDestroyOnLoad(GameObject& object);

    // While a build scope is open, Awake waits until the whole tree is built, so
    // a recipe can set a behaviour's fields before it wakes.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    // Frame phases, called by the engine in order.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void AdvanceDelayedDestroys(float dt);
    void RemoveDestroyed();
    // Destroys every object that does not survive scene loads, at once.
    void ClearForSceneLoad();
    // Destroys every object, survivors included, with their OnDestroy: the
    // orderly end of a run, while the subsystems they call still exist.
    void DestroyAll();

    GameObject* FindObject(std::string_view path) const;
    template <class T>
    T* FindObjectOfType() const {
        for (const Listed& entry : _behaviours) {
            Behaviour* b = entry.behaviour;
            if (!b) continue;
            if (auto* t = dynamic_cast<T*>(b); t && IsLive(*b)) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    size_t BehaviourCount() const { return _behaviours.size() - _behaviourGaps; }
    RoutineScheduler& Routines() { return *_routines; }

    // Called by GameObject and Transform.
    void OnComponentAdded(Behaviour& b);
    void RefreshActive(GameObject& root);
    void OnParentChanged(GameObject& object);
    void SetBehaviourEnabled(Behaviour& b, bool enabled);
    void SetUpdateIdle(Behaviour& b, bool idle);

private:
    static bool IsLive(const Behaviour& b);
    void Wake(Behaviour& b);
    void SetActiveInHierarchy(GameObject& object, bool active);
    void MarkDestroying(GameObject& object);
    void FlushAwakes();
    // An entry of a step list. The creation order and the idle mark are
    // kept here, next to the pointer, so a pass skips an idle behaviour and
    // a behaviour finds its entry without visiting any behaviour's memory.
    // An entry whose object went to sleep is marked leaving until the pass
    // reaches it (woken before then, it runs in that pass), and asleep from
    // then on, as if it had left the list: the entry is only kept, so a
    // behaviour woken again takes it up at the next pass without the list
    // being moved about.
    enum class Sleep : uint8_t { Awake, Leaving, Asleep };
    struct StepEntry {
        Behaviour* behaviour = nullptr;
        uint64_t order = 0;
        bool idle = false;  // its Update would do nothing (see Behaviour::SetUpdateIdle)
        Sleep sleep = Sleep::Awake;
    };
    using StepList = std::vector<StepEntry>;
    // Calls `hook` on each started, live, active behaviour of `list` that is
    // not idle, then parks those of inactive objects; first puts the `woken`
    // ones back in order.
    template <class Call>
    void RunStepHook(StepList& list, std::vector<Behaviour*>& woken, uint8_t hook, Call&& call);
    static StepEntry* FindEntry(StepList& list, const Behaviour& b);
    // Back on its list: at once if its entry is only leaving, or among the
    // woken for the next pass.
    static void Unpark(StepList& list, std::vector<Behaviour*>& woken, Behaviour& b);

    std::unique_ptr<RoutineScheduler> _routines;
    std::vector<std::unique_ptr<GameObject>> _objects;
    // Every behaviour, in creation order. A removed one leaves a gap (a
    // null entry that keeps its order) and the list is closed up only once
    // gaps make up a share of it, so a battle that loses a few projectiles
    // a frame does not walk (and pull into the cache) every behaviour of
    // the world to take them out.
    struct Listed {
        Behaviour* behaviour = nullptr;
        uint64_t order = 0;
    };
    std::vector<Listed> _behaviours;
    size_t _behaviourGaps = 0;
    // The behaviours whose class overrides FixedUpdate / Update, in creation
    // order, so a battle's thousands of sprites, bodies and colliders are
    // not visited each step.
    StepList _fixedUpdaters;
    StepList _updaters;
    StepList _wokenEntries;  // a pass's woken behaviours, sorted (kept for its storage)
    // Entries of removed behaviours left as gaps (no behaviour, idle), as
    // in _behaviours.
    size_t _fixedUpdaterGaps = 0;
    size_t _updaterGaps = 0;
    // Behaviours of inactive objects sleep on those lists, which close up
    // once the sleepers are the most (a pool's sleeping copies would
    // otherwise be visited every step); woken, they wait here and take their
    // place again before the next pass.
    std::vector<Behaviour*> _wokenFixedUpdaters;
    std::vector<Behaviour*> _wokenUpdaters;
    uint64_t _nextOrder = 0;
    uint64_t _nextObjectOrder = 0;
    // The behaviours and objects marked for removal since the last sweep
    // (one may be listed twice). The world's lists are kept in creation
    // order, so each is found there by its order, and a sweep costs what
    // was removed rather than what is left.
    std::vector<Behaviour*> _markedBehaviours;
    std::vector<GameObject*> _markedObjects;
    void NoteMarked(Behaviour& b);
    void NoteMarked(GameObject& object);
    // Take `marked` off the lists (and empty it).
    void SweepBehaviours(std::vector<Behaviour*>& marked);
    void SweepObjects(std::vector<GameObject*>& marked);
    std::vector<size_t> _sweepPlaces;
    std::vector<Behaviour*> _pendingStart;
    std::vector<Behaviour*> _pendingAwake;     // inside a build scope
    std::vector<Object*> _destroyQueue;
    struct RemovalLists {
        std::vector<Object*> queue;
        std::vector<GameObject*> objects;
        std::vector<Behaviour*> loneBehaviours;
        std::vector<Behaviour*> dying;
        std::vector<GameObject*> stack;
        std::vector<Transform*> parents;
        std::vector<const Transform*> leaving;  // the objects leaving their parents, sorted
        std::vector<GameObject*> going;          // a round's marked objects
        std::vector<Behaviour*> goingBehaviours;  // and behaviours
        std::vector<const GameObject*> goingSorted;
    };
    RemovalLists _removalLists;
    // The storage of removed objects' component lists, handed to the objects
    // made next: a battle removes and makes projectiles every
    // frame. At most this many of each are kept.
    static constexpr size_t MaxSpares = 2048;
    static constexpr size_t ComponentsReserved = 8;
    void KeepStorage(GameObject& object);
    // GameObject::ComponentList, spelled out (GameObject is not complete here).
    std::vector<std::vector<std::unique_ptr<Behaviour>, RecyclingAllocator<std::unique_ptr<Behaviour>>>> _spareComponentLists;
    struct Delayed {
        Handle<Object> target;
        float remaining;
    };
    std::vector<Delayed> _delayed;
    int _buildDepth = 0;
    bool _anyDestroyed = false;
};

// Short forms the game code reads naturally.
void Destroy(Object* target, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
