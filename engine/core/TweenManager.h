#pragma once

#include "engine/core/TweenCore.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Advances every top-level tween once per frame, after the updates, in the
// order they were made.
//
// A tween that only waits (a delayed call: nothing to move, one pass) is
// not stepped with the others. It waits in a queue ordered by the frame it
// fires in, worked out once by adding up the frame times exactly as
// stepping it would (so it fires in the very frame it always did, at the
// same place among the others); a battle keeps hundreds of these (every
// pooled effect's release) and most frames none of them is due. While the
// frame time changes from frame to frame the waiting ones are stepped by
// just that addition, and queued again once it holds.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Current();

    void Add(std::shared_ptr<TweenCore> tween);
    void Update(float deltaTime);
    int KillAll(ObjectId target, bool complete);
    // Tweens that are still to run, waiting ones included.
    size_t ActiveCount() const;
    // A waiting tween's timing changed (its delay, its loops): the queue is
    // worked out again before the next pass.
    void TimingChanged() { _timingChanged = true; }

private:
    struct Waiting {
        int64_t due;  // the pass it fires in
        uint64_t order;
        std::shared_ptr<TweenCore> tween;
    };
    // The queue's order: a min-heap on (due, order).
    static bool Later(const Waiting& a, const Waiting& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }
    static bool IsWait(const TweenCore& t);
    static bool Fires(const TweenCore& t, float time);
    void Wait(std::shared_ptr<TweenCore> tween, int64_t from);
    // The pass, from `from` on, in which `t` fires if every frame takes
    // `delta`; its time then goes to t.dueTime.
    static int64_t Due(TweenCore& t, int64_t from, float delta);
    // Brings a queued tween's time up to the start of pass `to`.
    void CatchUp(TweenCore& t, int64_t to) const;
    void Unkey(int64_t pass);
    void Key(int64_t pass, float delta);
    void Requeue(int64_t pass);

    std::vector<std::shared_ptr<TweenCore>> _tweens;  // stepped, in the order made
    std::vector<std::shared_ptr<TweenCore>> _fresh;   // made since the last pass began
    std::vector<Waiting> _waiting;
    std::vector<std::shared_ptr<TweenCore>> _due;     // this pass's waiting ones, in the order made
    uint64_t _nextOrder = 0;
    int64_t _pass = 0;
    // Queued by the pass they fire in (for frames of _keyDelta), or stepped.
    bool _keyed = false;
    float _keyDelta = 0.0f;
    float _lastDelta = -1.0f;
    bool _timingChanged = false;
};

}  // namespace engine
