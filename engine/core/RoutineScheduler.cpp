/*
 * Keeps the coroutines that behaviours start and resumes the due ones when Tick runs. An awaiter
 * writes the earliest time and frame into the promise, and Advance compares them with Time before
 * resuming. Entries own their coroutine frames: stopping, ending or losing the owner destroys the
 * frame and clears the handle. Compact then erases cleared entries, but not in the middle of a
 * tick, where that would shift the indices the loop uses.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    // Both limits must be reached: at time 10.0 in frame 100, a wait of 0.5 resumes at 10.5 or
    // later, and a wait of 0 still lasts until frame 101.
    h.promise().resumeAt = Time::timeAsDouble + static_cast<double>(seconds);
    h.promise().resumeFrame = Time::frameCount + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().resumeAt = 0.0;
    h.promise().resumeFrame = Time::frameCount + 1;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : _entries) {
        if (e.handle) e.handle.destroy();
    }
}

RoutineId RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    if (routine.Done()) return 0;  // ended before its first wait
    RoutineId id = _nextId++;
    _entries.push_back(Entry{id, &owner, owner.Id(), routine.Release()});
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : _entries) {
        if (e.id == id && e.handle) Drop(e);
    }
    Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (auto& e : _entries) {
        if (e.owner == &owner && e.handle) Drop(e);
    }
    Compact();
}

bool RoutineScheduler::Advance(Routine::Handle h) {
    auto& p = h.promise();
    if (p.child) {
        if (!Advance(p.child)) return false;
        // The child has ended; its frame belongs to the awaiting expression.
        p.child = {};
        // The parent goes on in the same frame its child ends, without a look at its own wait
        // fields.
        h.resume();
        return h.done();
    }
    if (Time::frameCount < p.resumeFrame || Time::timeAsDouble < p.resumeAt) return false;
    h.resume();
    return h.done();
}

void RoutineScheduler::Tick() {
    _ticking = true;
    // Routines started during this tick ran up to their first wait already.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = _entries[i];
        if (!e.handle) continue;
        bool ownerGone = !ObjectIds::IsLive(e.ownerId);
        // The id is checked first because the owner pointer may only be followed while the object
        // lives. An inactive owner ends its routines for good; they do not pause.
        if (ownerGone || !e.owner->gameObject->ActiveInHierarchy()) {
            e.handle.destroy();
            e.handle = {};
            continue;
        }
        // Resuming may call Start, which can move the entries in memory, so the handle is copied
        // here and the entry is looked up again by index afterwards.
        Routine::Handle h = e.handle;
        _running = h;
        _dropRunning = false;
        bool ended = Advance(h);
        _running = {};
        if (_dropRunning) {
            h.destroy();  // stopped from inside itself; the entry is already cleared
        } else if (ended) {
            h.destroy();
            _entries[i].handle = {};
        }
    }
    _ticking = false;
    Compact();
}

void RoutineScheduler::Drop(Entry& e) {
    // A routine that stops itself cannot destroy its own frame while it runs.
    if (e.handle == _running) {
        _dropRunning = true;
    } else {
        e.handle.destroy();
    }
    e.handle = {};
}

void RoutineScheduler::Compact() {
    if (_ticking) return;
    std::erase_if(_entries, [](const Entry& e) { return !e.handle; });
}

}  // namespace engine
