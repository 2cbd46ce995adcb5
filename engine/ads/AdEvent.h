#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

// A multicast event that may be raised on any thread, as an advertising SDK
// raises its events on its own threads. Listeners run on the raising thread,
// with no lock held, so a listener may subscribe, unsubscribe or even destroy
// the event's owner. A listener removed while a raise is under way on another
// thread may still receive that one raise.
template <class... Args>
class AdEvent {
public:
    using Listener = std::function<void(Args...)>;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    int Subscribe(Listener fn) {
        std::lock_guard lock(_mutex);
        const int id = _nextId++;
        _listeners.push_back({id, std::make_shared<Listener>(std::move(fn))});
        return id;
    }

    void Unsubscribe(int id) {
        std::lock_guard lock(_mutex);
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }

    void Clear() {
        std::lock_guard lock(_mutex);
        _listeners.clear();
    }

    size_t Count() const {
        std::lock_guard lock(_mutex);
        return _listeners.size();
    }

    void Invoke(Args... args) {
        std::vector<std::shared_ptr<Listener>> listeners;
        {
            std::lock_guard lock(_mutex);
            listeners.reserve(_listeners.size());
            for (const Entry& e : _listeners) listeners.push_back(e.fn);
        }
        // Only locals from here on: a listener may have destroyed this event.
        for (const auto& fn : listeners) (*fn)(args...);
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn;
    };

    mutable std::mutex _mutex;
    std::vector<Entry> _listeners;
    int _nextId = 1;
};

}  // namespace engine
