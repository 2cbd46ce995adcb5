#pragma once

#include "engine/core/Object.h"
#include "engine/core/Recycler.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A multicast event. A listener may be tied to an owner object: it is dropped
// from the moment Destroy is called on the owner, so a destroyed listener is
// never called.
// Listeners may subscribe or unsubscribe while the event is being raised.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int Subscribe(Listener fn) { return Add(nullptr, std::move(fn)); }
    int Subscribe(const Object* owner, Listener fn) { return Add(owner, std::move(fn)); }

    void Unsubscribe(int id) {
        for (auto& s : _subs) {
            if (s->id == id) s->id = 0;
        }
        Compact();
    }

    void Invoke(Args... args) {
        ++_raising;
        // New listeners added during the call wait for the next raise.
        const size_t count = _subs.size();
        for (size_t i = 0; i < count; ++i) {
            // Held by pointer so a listener that subscribes another cannot move it.
            Sub* s = _subs[i].get();
            if (s->id == 0) continue;
            if (s->owned && !ObjectIds::IsLive(s->owner)) {
                s->id = 0;
                continue;
            }
            s->fn(args...);
        }
        --_raising;
        Compact();
    }

    void Clear() {
        for (auto& s : _subs) s->id = 0;
        Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& s : _subs) n += (s->id != 0 && (!s->owned || ObjectIds::IsLive(s->owner))) ? 1 : 0;
        return n;
    }

private:
    struct Sub {
        int id;
        bool owned;
        ObjectId owner;
        Listener fn;

        // Events gain listeners while a battle runs (a popup shown the first
        // time); they come from the recycler rather than the heap.
        static void* operator new(std::size_t size) { return Recycler::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { Recycler::Free(p, size); }
    };

    int Add(const Object* owner, Listener fn) {
        int id = _nextId++;
        _subs.push_back(std::make_unique<Sub>(Sub{id, owner != nullptr, owner ? owner->Id() : ObjectId::None, std::move(fn)}));
        return id;
    }
    void Compact() {
        if (_raising > 0) return;
        std::erase_if(_subs, [](const std::unique_ptr<Sub>& s) { return s->id == 0; });
    }

    std::vector<std::unique_ptr<Sub>, RecyclingAllocator<std::unique_ptr<Sub>>> _subs;
    int _nextId = 1;
    int _raising = 0;
};

}  // namespace engine
