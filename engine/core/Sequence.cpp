/*
 * Builds a timeline as a list of items in a shared TweenCore, with start times measured after the
 * sequence's delay. Create registers the core with the current TweenManager; tweens added to it
 * are marked nested because the sequence drives them.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Recycler.h"
#include "engine/core/TweenManager.h"

#include <algorithm>

namespace engine {

Sequence Sequence::Create() {
    auto core = MakeRecycled<TweenCore>();
    core->isSequence = true;
    TweenManager::Current().Add(core);
    return Sequence(core);
}

// With a 0.5 second tween at 0 and then an interval of 0.25, this gives 0.75, where the next
// Append starts.
float Sequence::End() const { return _core->TotalSpan() - _core->delay; }

Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (!tween.Core() || tween.Core() == _core) return *this;
    tween.Core()->nested = true;
    _core->items.push_back(TweenCore::Item{std::max(0.0f, at), tween.Core(), {}, false});
    // Join reads this, so tweens joined in a row share one start; callbacks and intervals leave it
    // as it is.
    _core->lastAppendAt = at;
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) { return Insert(End(), tween); }

Sequence& Sequence::Join(const Tween& tween) { return Insert(_core->lastAppendAt, tween); }

Sequence& Sequence::AppendInterval(float seconds) {
    // An interval is empty time at the end: it stretches the sequence.
    _core->duration = End() + std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) { return InsertCallback(End(), std::move(callback)); }

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    _core->items.push_back(TweenCore::Item{std::max(0.0f, at), nullptr, std::move(callback), false});
    return *this;
}

}  // namespace engine
