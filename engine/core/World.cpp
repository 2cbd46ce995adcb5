#include "engine/core/World.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace engine {

namespace {
World* gCurrent = nullptr;
}

World::World() : _routines(std::make_unique<RoutineScheduler>()) {
    // Throwing from the constructor means the destructor does not run, so the first World stays
    // current.
    if (gCurrent) throw std::logic_error("only one World may exist at a time");
    gCurrent = this;
}

World::~World() {
    // Tear down without callbacks: the game is over, nothing should run now.
    _routines.reset();
    // The lists of raw pointers are emptied before _objects frees what they point to.
    _behaviours.clear();
    _fixedUpdaters.clear();
    _updaters.clear();
    _pendingStart.clear();
    _objects.clear();
    // Cleared last, so destructors run by the lines above can still reach Current.
    gCurrent = nullptr;
}

World& World::Current() {
    if (!gCurrent) throw std::logic_error("no World is running");
    return *gCurrent;
}

bool World::HasCurrent() { return gCurrent != nullptr; }

World::BuildScope::BuildScope() { ++Current()._buildDepth; }

World::BuildScope::~BuildScope() {
    World& w = Current();
    // Scopes nest, and only the outermost one wakes what was built. The depth is already 0 during
    // the flush, so a behaviour added by an Awake to an active object wakes at once, unless a new
    // scope is open.
    if (--w._buildDepth == 0) w.FlushAwakes();
}

GameObject* World::CreateObject(std::string_view name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = object.get();
    if (!_spareComponentLists.empty()) {
        raw->_components = std::move(_spareComponentLists.back());
        _spareComponentLists.pop_back();
    } else {
        // Room for a projectile's or a zombie's parts at once, so any kept
        // list takes the next object's without growing.
        raw->_components.reserve(ComponentsReserved);
    }
    raw->_order = _nextObjectOrder++;
    _objects.push_back(std::move(object));
    if (parent) {
        raw->transform._parent = parent;
        parent->_children.push_back(&raw->transform);
        raw->_activeInHierarchy = parent->gameObject->_activeInHierarchy;
    }
    return raw;
}

bool World::IsLive(const Behaviour& b) { return !b.IsDestroying() && !b.gameObject->IsDestroying(); }

void World::OnComponentAdded(Behaviour& b) {
    b._order = _nextOrder++;
    _behaviours.push_back({&b, b._order});
    // The step lists keep their sleepers' entries and so grow with the
    // behaviours (as may a pass's woken ones): they take room when the list
    // of all behaviours does, not on their own each time a pool gains a copy
    // in the middle of a battle.
    for (StepList* list : {&_fixedUpdaters, &_updaters, &_wokenEntries}) {
        if (list->capacity() < _behaviours.capacity()) list->reserve(_behaviours.capacity());
    }
    if (b.Declares(Behaviour::HookFixedUpdate)) _fixedUpdaters.push_back({&b, b._order});
    if (b.Declares(Behaviour::HookUpdate)) _updaters.push_back({&b, b._order, b._updateIdle});
    if (_buildDepth > 0) {
        _pendingAwake.push_back(&b);
    } else if (b.gameObject->ActiveInHierarchy()) {
        Wake(b);
    }
}

void World::FlushAwakes() {
    // Awake may build more objects; take the list as it grows.
    for (size_t i = 0; i < _pendingAwake.size(); ++i) {
        Behaviour* b = _pendingAwake[i];
        // An Awake that opens and closes a scope of its own flushes from inside this loop. The
        // inner pass wakes the rest and clears the list, the size test then ends this loop, and
        // the _awoken test keeps Awake from running twice.
        if (IsLive(*b) && b->gameObject->ActiveInHierarchy() && !b->_awoken) Wake(*b);
    }
    // Those passed over because their object is inactive are not lost: SetActiveInHierarchy wakes
    // them later.
    _pendingAwake.clear();
}

void World::Wake(Behaviour& b) {
    if (!b._awoken) {
        b._awoken = true;
        // Queued even when disabled; RunStarts keeps the entry until the behaviour is active and
        // enabled.
        _pendingStart.push_back(&b);
        b.Awake();
    }
    // Tested after Awake because Awake may have disabled the behaviour, destroyed it or switched
    // its object off. _onEnableCalled pairs the callbacks: OnDisable runs only after an OnEnable.
    if (b._enabled && !b._onEnableCalled && IsLive(b) && b.gameObject->ActiveInHierarchy()) {
        b._onEnableCalled = true;
        b.OnEnable();
    }
}

void World::SetBehaviourEnabled(Behaviour& b, bool enabled) {
    if (b._enabled == enabled) return;
    b._enabled = enabled;
    // While the object is inactive or the behaviour has not woken, only the flag changes; Wake
    // reads it later and calls OnEnable if it is still set.
    if (!b.gameObject->ActiveInHierarchy() || !b._awoken) return;
    if (enabled && !b._onEnableCalled) {
        b._onEnableCalled = true;
        b.OnEnable();
    } else if (!enabled && b._onEnableCalled) {
        b._onEnableCalled = false;
        b.OnDisable();
    }
}

void World::SetUpdateIdle(Behaviour& b, bool idle) {
    if (b._updateIdle == idle) return;
    b._updateIdle = idle;
    if (StepEntry* entry = FindEntry(_updaters, b)) entry->idle = idle;
}

World::StepEntry* World::FindEntry(StepList& list, const Behaviour& b) {
    // The list is in creation order all through a pass too: entries that
    // leave it are only marked until the pass is over.
    auto it = std::lower_bound(list.begin(), list.end(), b._order,
                               [](const StepEntry& e, uint64_t order) { return e.order < order; });
    return it != list.end() && it->behaviour == &b ? &*it : nullptr;
}

void World::Unpark(StepList& list, std::vector<Behaviour*>& woken, Behaviour& b) {
    StepEntry* entry = FindEntry(list, b);
    if (entry && entry->sleep == Sleep::Leaving) {
        entry->sleep = Sleep::Awake;
    } else {
        woken.push_back(&b);
    }
}

void World::RefreshActive(GameObject& object) {
    Transform* parent = object.transform.Parent();
    // A root counts as having an active parent, so its own switch alone decides.
    bool parentActive = parent ? parent->gameObject->ActiveInHierarchy() : true;
    SetActiveInHierarchy(object, parentActive && object.ActiveSelf());
}

void World::OnParentChanged(GameObject& object) { RefreshActive(object); }

void World::SetActiveInHierarchy(GameObject& object, bool active) {
    if (object._activeInHierarchy != active) {
        object._activeInHierarchy = active;
        // Components may be added by the callbacks; walk by index.
        for (size_t i = 0; i < object._components.size(); ++i) {
            Behaviour& b = *object._components[i];
            if (active) {
                if (b._parkedHooks & Behaviour::HookFixedUpdate) Unpark(_fixedUpdaters, _wokenFixedUpdaters, b);
                if (b._parkedHooks & Behaviour::HookUpdate) Unpark(_updaters, _wokenUpdaters, b);
                b._parkedHooks = 0;
                if (_buildDepth > 0 && !b._awoken) continue;  // woken when the scope closes
                Wake(b);
            } else {
                // The pass parks the behaviours of inactive objects as it
                // visits them, but it does not visit an idle one: parked here.
                if (b._updateIdle && !(b._parkedHooks & Behaviour::HookUpdate)) {
                    if (StepEntry* entry = FindEntry(_updaters, b); entry && entry->sleep == Sleep::Awake) {
                        entry->sleep = Sleep::Leaving;
                        b._parkedHooks |= Behaviour::HookUpdate;
                    }
                }
                if (b._onEnableCalled) {
                    b._onEnableCalled = false;
                    b.OnDisable();
                }
            }
        }
    }
    for (size_t i = 0; i < object.transform._children.size(); ++i) {
        GameObject& child = *object.transform._children[i]->gameObject;
        SetActiveInHierarchy(child, active && child.ActiveSelf());
    }
}

void World::Destroy(Object* target, float delay) {
    if (!target || target->IsDestroying()) return;
    if (delay > 0.0f) {
        _delayed.push_back(Delayed{Handle<Object>(target), delay});
        return;
    }
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        MarkDestroying(*object);
    } else {
        target->BeginDestroy();
        if (auto* behaviour = dynamic_cast<Behaviour*>(target)) {
            NoteMarked(*behaviour);
            if (behaviour->gameObject) behaviour->gameObject->ForgetComponents();
        }
    }
    _destroyQueue.push_back(target);
    _anyDestroyed = true;
}

void World::MarkDestroying(GameObject& object) {
    object.BeginDestroy();
    NoteMarked(object);
    object.ForgetComponents();
    // What is marked already was noted then, and may go in an earlier round
    // of removals than this object (a child or component destroyed first).
    for (auto& c : object._components) {
        if (c->IsDestroying()) continue;
        c->BeginDestroy();
        NoteMarked(*c);
    }
    for (Transform* child : object.transform._children) {
        if (!child->gameObject->IsDestroying()) MarkDestroying(*child->gameObject);
    }
}

void World::NoteMarked(Behaviour& b) { _markedBehaviours.push_back(&b); }

void World::NoteMarked(GameObject& object) { _markedObjects.push_back(&object); }

namespace {

// The first entry of `list` (in creation order) whose order is not below
// `order`, as std::lower_bound finds it, searched for from the end: what is
// removed was mostly made a moment ago (a projectile, its hit effect), so
// it stands near the end, and the steps out from there are few and on
// memory a frame has just used.
template <class List, class OrderOf>
auto FromTheEnd(List& list, uint64_t order, OrderOf&& orderOf) {
    const size_t n = list.size();
    size_t span = 1;
    while (span < n && orderOf(list[n - span]) >= order) span *= 2;
    const auto first = list.begin() + static_cast<std::ptrdiff_t>(span < n ? n - span : 0);
    return std::lower_bound(first, list.end(), order, [&orderOf](const auto& e, uint64_t o) { return orderOf(e) < o; });
}

// Whether gaps make up enough of a list to close it up: an eighth, so each
// removal pays for moving about eight entries, once.
bool TimeToClose(size_t gaps, size_t size) { return gaps > 0 && gaps * 8 > size; }

}  // namespace

void World::SweepBehaviours(std::vector<Behaviour*>& marked) {
    for (Behaviour* b : marked) {
        const uint64_t order = b->_order;
        const auto listed = FromTheEnd(_behaviours, order, [](const Listed& e) { return e.order; });
        if (listed != _behaviours.end() && listed->behaviour == b) {
            listed->behaviour = nullptr;
            ++_behaviourGaps;
        }
        for (auto [list, gaps, hook] : {std::tuple{&_fixedUpdaters, &_fixedUpdaterGaps, Behaviour::HookFixedUpdate},
                                        std::tuple{&_updaters, &_updaterGaps, Behaviour::HookUpdate}}) {
            // Only a class that declares the hook has entries there.
            if (!b->Declares(hook)) continue;
            auto entry = FromTheEnd(*list, order, [](const StepEntry& e) { return e.order; });
            // A behaviour woken twice in one pass may stand there twice.
            for (; entry != list->end() && entry->order == order; ++entry) {
                if (entry->behaviour != b) continue;
                entry->behaviour = nullptr;
                entry->idle = true;  // so no pass looks at it
                ++*gaps;
            }
        }
    }
    marked.clear();
    if (TimeToClose(_behaviourGaps, _behaviours.size())) {
        std::erase_if(_behaviours, [](const Listed& e) { return e.behaviour == nullptr; });
        _behaviourGaps = 0;
    }
    for (auto [list, gaps] : {std::pair{&_fixedUpdaters, &_fixedUpdaterGaps}, std::pair{&_updaters, &_updaterGaps}}) {
        if (!TimeToClose(*gaps, list->size())) continue;
        std::erase_if(*list, [](const StepEntry& e) { return e.behaviour == nullptr; });
        *gaps = 0;
    }
}

void World::SweepObjects(std::vector<GameObject*>& marked) {
    std::vector<size_t>& places = _sweepPlaces;
    places.clear();
    for (GameObject* object : marked) {
        const auto it = FromTheEnd(_objects, object->_order, [](const std::unique_ptr<GameObject>& o) { return o->_order; });
        if (it != _objects.end() && it->get() == object) places.push_back(static_cast<size_t>(it - _objects.begin()));
    }
    marked.clear();
    if (places.empty()) return;
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    // Closed up as remove_if and erase would: the objects' components go in
    // the list's order, and each object as the one after it moves into its
    // place, so everything they hand back (ids, storage) is handed back in
    // the same order as ever.
    size_t next = 0;
    size_t result = places[0];
    for (size_t i = places[0]; i < _objects.size(); ++i) {
        if (next < places.size() && places[next] == i) {
            ++next;
            KeepStorage(*_objects[i]);
            continue;
        }
        _objects[result++] = std::move(_objects[i]);
    }
    _objects.erase(_objects.begin() + static_cast<std::ptrdiff_t>(result), _objects.end());
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Only roots survive: detach first, as the caller expects the object to live on.
    if (object.transform.Parent()) object.transform.SetParent(nullptr);
    // ClearForSceneLoad reads this flag on roots alone; children stay because their root does.
    object._surviveSceneLoad = true;
}

void World::RunStarts() {
    // Behaviours created by a Start get theirs on the next pass.
    size_t count = _pendingStart.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _pendingStart[i];
        if (!b) continue;
        if (!IsLive(*b)) {
            // Done entries become null and are swept after the loop, so the indexes hold while a
            // Start appends to the list.
            _pendingStart[i] = nullptr;
            continue;
        }
        // One that is inactive or disabled keeps its place and is tried again on the next pass.
        if (b->IsActiveAndEnabled()) {
            _pendingStart[i] = nullptr;
            b->_started = true;
            b->Start();
        }
    }
    std::erase(_pendingStart, nullptr);
}

template <class Call>
void World::RunStepHook(StepList& list, std::vector<Behaviour*>& woken, uint8_t hook, Call&& call) {
    const auto which = static_cast<Behaviour::Hook>(hook);
    const bool idleApplies = which == Behaviour::HookUpdate;
    // The woken whose entries are still there (asleep) take them up again;
    // the others go back in creation order, merged into the list in one
    // pass from its end: one by one, each insertion moved the whole tail.
    StepList& back = _wokenEntries;
    back.clear();
    for (Behaviour* b : woken) {
        if (b->IsDestroying()) continue;
        const bool idle = idleApplies && b->_updateIdle;
        if (StepEntry* entry = FindEntry(list, *b)) {
            entry->sleep = Sleep::Awake;
            entry->idle = idle;
        } else {
            back.push_back(StepEntry{b, b->_order, idle});
        }
    }
    woken.clear();
    if (!back.empty()) {
        const auto byOrder = [](const StepEntry& x, const StepEntry& y) { return x.order < y.order; };
        // (Not stable_sort, which takes a buffer from the heap: entries of
        // one order are of one behaviour woken twice, made alike.)
        std::sort(back.begin(), back.end(), byOrder);
        size_t old = list.size();
        size_t add = back.size();
        list.resize(old + add);
        for (size_t to = old + add; add > 0;) {
            // An entry woken twice goes in before the one already there, as
            // an insertion at its lower bound put it.
            if (old > 0 && back[add - 1].order <= list[old - 1].order) {
                list[--to] = list[--old];
            } else {
                list[--to] = back[--add];
            }
        }
    }
    // Behaviours added during the pass wait for the next one. The list may
    // grow during a call, so entries are read by index each time.
    const size_t count = list.size();
    size_t asleep = 0;
    for (size_t i = 0; i < count; ++i) {
        // One marked leaving is asleep from its turn on, as if it had left
        // the list there: woken later, it waits for the next pass.
        if (list[i].sleep != Sleep::Awake) {
            list[i].sleep = Sleep::Asleep;
            ++asleep;
            continue;
        }
        // An idle behaviour's Update would do nothing: not visited.
        if (list[i].idle) continue;
        Behaviour* b = list[i].behaviour;
        if (b->_started && IsLive(*b) && b->IsActiveAndEnabled()) call(*b);
        // Asleep: skipped until its object wakes (see SetActiveInHierarchy).
        if (!b->IsDestroying() && !b->gameObject->ActiveInHierarchy()) {
            b->_parkedHooks |= which;
            list[i].sleep = Sleep::Asleep;
            ++asleep;
        }
    }
    // A pool's copies sleep and wake many times a second. The entries of
    // the sleepers stay, so one woken takes its entry up again, and the list
    // is closed up only once they outnumber the rest, rather than at every
    // pass that puts one to sleep (each closing moved the whole list, and
    // so did putting the woken back).
    if (asleep > 0 && 2 * asleep > count) {
        std::erase_if(list, [](const StepEntry& e) { return e.sleep == Sleep::Asleep; });
    }
}

void World::RunFixedUpdates() {
    RunStepHook(_fixedUpdaters, _wokenFixedUpdaters, Behaviour::HookFixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
}

void World::RunUpdates() {
    RunStepHook(_updaters, _wokenUpdaters, Behaviour::HookUpdate, [](Behaviour& b) { b.Update(); });
}

void World::AdvanceDelayedDestroys(float dt) {
    if (_delayed.empty()) return;
    for (auto& d : _delayed) {
        d.remaining -= dt;
        // With a delay of 0.05 and steps of 0.02, 0.03 and 0.01 are left after two calls, and the
        // third destroys the target.
        if (d.remaining <= 0.0f && d.target) {
            Object* target = d.target.Get();
            d.target.Reset();
            // Called without a delay, so nothing is added to _delayed while this loop walks it.
            Destroy(target);
        }
    }
    // Drops the entries that just fired, whose handles were reset above, along with those whose
    // handle was already empty.
    std::erase_if(_delayed, [](const Delayed& d) { return !d.target; });
}

void World::RemoveDestroyed() {
    if (!_anyDestroyed) return;
    _anyDestroyed = false;

    // The lists of a removal are kept from frame to frame, so a battle that
    // loses a projectile every frame does not allocate for it. Taken out for
    // the call: a nested removal (from an OnDestroy) starts lists of its own.
    RemovalLists lists = std::move(_removalLists);
    std::vector<Object*>& queue = lists.queue;
    std::vector<GameObject*>& objects = lists.objects;
    std::vector<Behaviour*>& loneBehaviours = lists.loneBehaviours;
    std::vector<Behaviour*>& dying = lists.dying;
    std::vector<GameObject*>& stack = lists.stack;
    std::vector<Transform*>& parents = lists.parents;
    // OnDestroy may destroy more; keep going until the queue stays empty.
    std::vector<GameObject*>& going = lists.going;
    std::vector<Behaviour*>& goingBehaviours = lists.goingBehaviours;
    std::vector<const GameObject*>& goingSorted = lists.goingSorted;
    while (!_destroyQueue.empty()) {
        queue.clear();
        queue.swap(_destroyQueue);
        // What this round removes: everything marked until now. What an
        // OnDestroy below destroys is marked for the next round, which
        // gives it its own callbacks before it goes; removed now, it was
        // freed before them and then read again from the queue.
        going.clear();
        going.swap(_markedObjects);
        goingBehaviours.clear();
        goingBehaviours.swap(_markedBehaviours);
        // Sort the queue once, before anything is freed: a lone behaviour's
        // pointer is dangling once it has left its object.
        objects.clear();
        loneBehaviours.clear();
        dying.clear();
        for (Object* target : queue) {
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                objects.push_back(object);
            } else if (auto* behaviour = dynamic_cast<Behaviour*>(target)) {
                loneBehaviours.push_back(behaviour);
            }
        }
        for (GameObject* object : objects) {
            // GetComponent skips components being removed; collect them directly.
            stack.clear();
            stack.push_back(object);
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                for (auto& c : o->_components) dying.push_back(c.get());
                for (Transform* ch : o->transform._children) stack.push_back(ch->gameObject);
            }
        }
        // A behaviour whose object goes too was collected with it.
        for (Behaviour* behaviour : loneBehaviours) {
            if (!behaviour->gameObject->IsDestroying()) dying.push_back(behaviour);
        }
        for (Behaviour* b : dying) {
            if (b->_onEnableCalled) {
                b->_onEnableCalled = false;
                b->OnDisable();
            }
            if (b->_awoken) b->OnDestroy();
            _routines->StopAll(*b);
        }
        SweepBehaviours(goingBehaviours);
        std::erase_if(_wokenFixedUpdaters, [](Behaviour* b) { return b->IsDestroying(); });
        std::erase_if(_wokenUpdaters, [](Behaviour* b) { return b->IsDestroying(); });
        std::erase_if(_pendingStart, [](Behaviour* b) { return b && b->IsDestroying(); });
        std::erase_if(_pendingAwake, [](Behaviour* b) { return b->IsDestroying(); });
        // Lone behaviours leave their objects.
        for (Behaviour* behaviour : loneBehaviours) {
            if (!behaviour->gameObject->IsDestroying()) {
                std::erase_if(behaviour->gameObject->_components,
                              [behaviour](const std::unique_ptr<Behaviour>& c) { return c.get() == behaviour; });
            }
        }
        // Objects leave their parents (each parent's list swept once, in
        // its order), then go.
        // The leaving are looked up by address, so a parent of thousands
        // (the thrown projectiles') is swept without visiting every child
        // that stays: a filter of a few bits per address answers most, the
        // sorted list the rest.
        // A parent that goes in this round takes its list with it; one
        // destroyed by a callback of this round goes in the next, and must
        // not keep a child freed now.
        parents.clear();
        std::vector<const Transform*>& leaving = lists.leaving;
        leaving.clear();
        goingSorted.assign(going.begin(), going.end());
        std::sort(goingSorted.begin(), goingSorted.end());
        for (GameObject* object : going) {
            Transform* parent = object->transform._parent;
            if (!parent || std::binary_search(goingSorted.begin(), goingSorted.end(), parent->gameObject)) continue;
            parents.push_back(parent);
            leaving.push_back(&object->transform);
        }
        if (parents.size() > 1) {
            std::sort(parents.begin(), parents.end());
            parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
        }
        std::sort(leaving.begin(), leaving.end());
        constexpr unsigned FilterBits = 12;
        uint64_t filter[(1u << FilterBits) / 64] = {};
        const auto slot = [](const Transform* t) {
            return static_cast<unsigned>((reinterpret_cast<uintptr_t>(t) >> 4) * 0x9E3779B97F4A7C15ull >> (64 - FilterBits));
        };
        for (const Transform* t : leaving) filter[slot(t) / 64] |= uint64_t{1} << (slot(t) % 64);
        for (Transform* parent : parents) {
            std::erase_if(parent->_children, [&](const Transform* child) {
                const unsigned at = slot(child);
                if (!(filter[at / 64] & (uint64_t{1} << (at % 64)))) return false;
                return std::binary_search(leaving.begin(), leaving.end(), child);
            });
        }
        SweepObjects(going);
    }
    queue.clear();
    _removalLists = std::move(lists);
}

void World::KeepStorage(GameObject& object) {
    // The components go first, as they would in the object's destructor.
    object._components.clear();
    if (object._components.capacity() >= ComponentsReserved && _spareComponentLists.size() < MaxSpares) {
        if (_spareComponentLists.capacity() == 0) _spareComponentLists.reserve(MaxSpares);
        _spareComponentLists.push_back(std::move(object._components));
    }
}

void World::DestroyAll() {
    for (auto& object : _objects) {
        // Destroying the roots is enough, as the mark spreads to their children. Destroy only
        // marks and queues, so _objects does not change during the loop.
        if (!object->transform._parent && !object->IsDestroying()) Destroy(object.get());
    }
    RemoveDestroyed();
}

void World::ClearForSceneLoad() {
    for (auto& object : _objects) {
        if (!object->transform._parent && !object->_surviveSceneLoad && !object->IsDestroying()) {
            Destroy(object.get());
        }
    }
    RemoveDestroyed();
}

GameObject* World::FindObject(std::string_view path) const {
    std::string_view first = path.substr(0, path.find('/'));
    // "Town/Gate/Lamp" splits into "Town" and "Gate/Lamp"; a path without a slash leaves the rest
    // empty.
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    for (auto& object : _objects) {
        GameObject& o = *object;
        // The first part may match an object at any depth, not only a root. If the rest is not
        // found below it, the search goes on to the next object of that name.
        if (o.IsDestroying() || !o.ActiveInHierarchy() || o.name != first) continue;
        if (rest.empty()) return &o;
        if (GameObject* found = o.Find(rest); found && found->ActiveInHierarchy()) return found;
    }
    return nullptr;
}

// Needs a running World even for a null target, because Current throws before the target is looked
// at.
void Destroy(Object* target, float delay) { World::Current().Destroy(target, delay); }

void DontDestroyOnLoad(GameObject* object) {
    if (object) World::Current().DontDestroyOnLoad(*object);
}

}  // namespace engine
