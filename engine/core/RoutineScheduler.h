#pragma once

#include "engine/core/ObjectId.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Behaviour;

// Resumes every running routine once per frame, after the updates.
class RoutineScheduler {
public:
    // Room for a battle's routines up front, so starting one does not grow
    // the list mid-battle.
    RoutineScheduler() { _entries.reserve(64); }
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Behaviour& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Behaviour& owner);
    void Tick();
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        RoutineId id;
        Behaviour* owner;
        ObjectId ownerId;
        Routine::Handle handle;
    };
    static bool Advance(Routine::Handle h);  // true once h has ended
    void Drop(Entry& e);
    void Compact();

    std::vector<Entry> _entries;
    RoutineId _nextId = 1;
    bool _ticking = false;
    Routine::Handle _running;
    bool _dropRunning = false;
};

}  // namespace engine
