#pragma once

#include "engine/core/Object.h"
#include "engine/core/Recycler.h"
#include "engine/core/Vec3.h"
#include "engine/core/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Transform;

enum class LoopType { Restart, Yoyo };

// The state of one tween or sequence. Game code holds it through Tween or
// Sequence; the manager advances it in game time.
struct TweenCore {
    // What every frame's pass reads comes first, in one cache line; the
    // callbacks and sequence items after it are touched far less often.
    bool isSequence = false;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool nested = false;    // driven by a sequence, not by the manager
    float delay = 0.0f;
    float duration = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1 repeats forever
    LoopType loopType = LoopType::Restart;
    int loopsDone = 0;
    float position = 0.0f;  // time since the tween was created, delay included
    ObjectId target = ObjectId::None;   // stops quietly once Destroy is called on it
    uint64_t order = 0;  // when it was made, among all tweens (set by the manager)
    // A tween that only waits, queued by the manager (see TweenManager):
    // `position` is its time at the start of pass `waitFrom`, and `dueTime`
    // its time in the pass it fires in.
    bool waiting = false;
    int64_t waitFrom = 0;
    float dueTime = 0.0f;

    // The common case, a Vec3 property of a transform (move, scale), without
    // the std::function state below: such a tween costs one allocation, the
    // core itself, where the general form costs four.
    struct Vec3Property {
        Transform* target = nullptr;  // nullptr: the float property, or capture / apply
        Vec3 (*get)(const Transform&) = nullptr;
        void (*set)(Transform&, Vec3) = nullptr;
        Vec3 from{};
        Vec3 to{};
    };
    Vec3Property vec3;

    std::function<void()> capture;      // reads the start value when the tween starts
    std::function<void(float)> apply;   // writes the value at eased progress
    // A float property (Tween::To; unset otherwise): read and written
    // through its getter and setter directly, without capture and apply
    // around them.
    struct FloatProperty {
        std::function<float()> get;
        std::function<void(float)> set;
        float from = 0.0f;
        float to = 0.0f;
    };
    FloatProperty number;
    std::function<void()> onComplete;

    struct Item {
        float at = 0.0f;
        std::shared_ptr<TweenCore> tween;   // or
        std::function<void()> callback;
        bool done = false;
    };
    // From the recycler: sequences are made and dropped all through a battle.
    std::vector<Item, RecyclingAllocator<Item>> items;
    float lastAppendAt = 0.0f;

    float TotalSpan() const;  // delay + one pass
    bool TargetGone() const { return target != ObjectId::None && !ObjectIds::IsLive(target); }
    // Moves to `time` (delay included). Returns true when finished.
    bool GoTo(float time);
    void Complete();

private:
    void Capture();
    void Apply(float eased);
    void ApplyAt(float progress);  // eases `progress`, then applies it
};

}  // namespace engine
