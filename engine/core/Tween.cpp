/*
 * Creates tweens and gives callers a handle to control them. The factories fill a TweenCore and
 * add it to the current TweenManager, so the tween is already registered when the caller chains
 * setters. Copies of a handle share one core; the setters change it in place and do nothing on an
 * empty handle. Kill marks the core, after moving it to its end if asked, and GoTo then refuses
 * further work.
 */
#include "engine/core/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Recycler.h"
#include "engine/core/Transform.h"
#include "engine/core/TweenManager.h"

#include <algorithm>

namespace engine {

namespace {

// A tween of a Vec3 property of a transform; the start value is read when the
// tween starts, so a delayed tween begins from wherever the object is then.
Tween MakeVec3(Transform& target, Vec3 to, float duration, Vec3 (*get)(const Transform&),
               void (*set)(Transform&, Vec3)) {
    auto core = MakeRecycled<TweenCore>();
    core->duration = std::max(0.0f, duration);
    // GoTo checks this id before it uses the raw Transform pointer below, so the tween ends once
    // the object is gone.
    core->target = target.gameObject->Id();
    core->vec3 = {&target, get, set, Vec3{}, to};
    TweenManager::Current().Add(core);
    return Tween(core);
}

}  // namespace

// No property is set, so the core only lets time pass until Complete runs the callback; a negative
// wait counts as 0.
Tween Tween::DelayedCall(float seconds, std::function<void()> callback) {
    auto core = MakeRecycled<TweenCore>();
    core->duration = std::max(0.0f, seconds);
    core->ease = Ease::Linear;
    core->onComplete = std::move(callback);
    TweenManager::Current().Add(core);
    return Tween(core);
}

// Works in world space: each step converts through the parent as it is then, so a moving parent
// does not carry the object off its path, as it would with LocalMove.
Tween Tween::Move(Transform& target, Vec3 to, float duration) {
    return MakeVec3(
        target, to, duration, [](const Transform& t) { return t.Position(); },
        [](Transform& t, Vec3 v) { t.SetPosition(v); });
}

Tween Tween::LocalMove(Transform& target, Vec3 to, float duration) {
    return MakeVec3(
        target, to, duration, [](const Transform& t) { return t.localPosition; },
        [](Transform& t, Vec3 v) { t.localPosition = v; });
}

Tween Tween::LocalMoveX(Transform& target, float to, float duration) {
    Transform* t = &target;
    return To([t] { return t->localPosition.x; }, [t](float v) { t->localPosition.x = v; }, to, duration,
              target.gameObject);
}

Tween Tween::LocalMoveY(Transform& target, float to, float duration) {
    Transform* t = &target;
    return To([t] { return t->localPosition.y; }, [t](float v) { t->localPosition.y = v; }, to, duration,
              target.gameObject);
}

Tween Tween::Scale(Transform& target, Vec3 to, float duration) {
    return MakeVec3(
        target, to, duration, [](const Transform& t) { return t.localScale; },
        [](Transform& t, Vec3 v) { t.localScale = v; });
}

Tween Tween::Scale(Transform& target, float to, float duration) { return Scale(target, Vec3{to, to, to}, duration); }

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                const Object* target) {
    auto core = MakeRecycled<TweenCore>();
    core->duration = std::max(0.0f, duration);
    // Without a target the id stays None and the tween is not tied to an object; whatever the
    // getter and setter refer to must then outlive it.
    if (target) core->target = target->Id();
    core->number.get = std::move(getter);
    core->number.set = std::move(setter);
    core->number.to = to;
    TweenManager::Current().Add(core);
    return Tween(core);
}

int Tween::KillAll(const Object* target, bool complete) {
    return target ? TweenManager::Current().KillAll(target->Id(), complete) : 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (_core) _core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_core) {
        _core->delay = std::max(0.0f, seconds);
        // A waiting tween is queued by its due time, which the new delay changes.
        if (_core->waiting) TweenManager::Current().TimingChanged();
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_core) {
        // Zero counts as one pass; a negative number repeats without end, so Kill has no end to
        // jump to and just stops it.
        _core->loops = loops == 0 ? 1 : loops;
        _core->loopType = type;
        if (_core->waiting) TweenManager::Current().TimingChanged();
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (_core) _core->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (_core) _core->target = target ? target->Id() : ObjectId::None;
    return *this;
}

void Tween::Kill(bool complete) {
    if (!_core || _core->killed || _core->completed) return;
    if (complete && _core->loops >= 0) {
        // The delay is counted once per loop, which may overshoot: delay 1, duration 2 and 3 loops
        // give 9, past the end at 7, and GoTo still settles on the final value.
        _core->GoTo(_core->TotalSpan() * static_cast<float>(std::max(1, _core->loops)));
    }
    _core->killed = true;
}

bool Tween::IsActive() const { return _core && !_core->killed && !_core->completed; }

}  // namespace engine
