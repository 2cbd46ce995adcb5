#pragma once

#include "engine/core/Tween.h"

#include <functional>

namespace engine {

// Tweens, intervals and callbacks laid out on one timeline.
class Sequence : public Tween {
public:
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the last appended item.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& OnComplete(std::function<void()> callback) { Tween::OnComplete(std::move(callback)); return *this; }
    Sequence& SetTarget(const Object* target) { Tween::SetTarget(target); return *this; }

private:
    using Tween::Tween;
    float End() const;
};

}  // namespace engine
