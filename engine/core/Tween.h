#pragma once

#include "engine/core/Vec3.h"
#include "engine/core/TweenCore.h"

#include <functional>
#include <memory>

namespace engine {

class Object;
class Transform;

// A handle to a running tween. Tweens run in game time, start at once (after
// their delay) and stop quietly when their target object is destroyed.
// The default easing is OutQuad.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    static Tween Move(Transform& target, Vec3 to, float duration);
    static Tween LocalMove(Transform& target, Vec3 to, float duration);
    static Tween LocalMoveX(Transform& target, float to, float duration);
    static Tween LocalMoveY(Transform& target, float to, float duration);
    static Tween Scale(Transform& target, Vec3 to, float duration);
    static Tween Scale(Transform& target, float to, float duration);
    // Any float: reads the start value when the tween starts.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                    const Object* target = nullptr);
    // Calls `callback` after `seconds` of game time (at the next tween update
    // when 0); a callback that fits in two pointers costs no allocation.
    static Tween DelayedCall(float seconds, std::function<void()> callback);
    // Kills every top-level tween and sequence whose target is `target`.
    static int KillAll(const Object* target, bool complete = false);

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> callback);
    // Ties the tween to an object: it stops quietly once that object is gone.
    Tween& SetTarget(const Object* target);
    // Stops the tween; with `complete`, jumps to its end first (callbacks run).
    void Kill(bool complete = false);
    bool IsActive() const;
    bool IsComplete() const { return _core && _core->completed; }
    float Duration() const { return _core ? _core->TotalSpan() : 0.0f; }

    const std::shared_ptr<TweenCore>& Core() const { return _core; }

protected:
    std::shared_ptr<TweenCore> _core;
};

}  // namespace engine
