/*
 * Works out the value of a tween or sequence for a given time. GoTo is the way in: it takes an
 * absolute time with the delay included, reads the start value once when the delay is over, then
 * either passes local time to a sequence's items or eases and writes one property. Complete runs
 * when the end is reached; a tween whose target is gone ends without it.
 */
#include "engine/core/TweenCore.h"

#include <algorithm>

namespace engine {

float TweenCore::TotalSpan() const {
    if (!isSequence) return delay + duration;
    float end = 0.0f;
    // Callbacks take no time. A tween at 1 with delay 0.25 and duration 0.5 ends at 1.75.
    for (const Item& item : items) end = std::max(end, item.at + (item.tween ? item.tween->TotalSpan() : 0.0f));
    return delay + std::max(end, duration);
}

void TweenCore::Capture() {
    if (vec3.target) {
        vec3.from = vec3.get(*vec3.target);
    } else if (number.set) {
        number.from = number.get();
    } else if (capture) {
        capture();
    }
}

void TweenCore::ApplyAt(float progress) {
    // A tween that only waits (a delayed call) has nothing to ease.
    if (vec3.target || number.set || apply) Apply(Evaluate(ease, progress));
}

void TweenCore::Apply(float eased) {
    if (vec3.target) {
        vec3.set(*vec3.target, Vec3::Lerp(vec3.from, vec3.to, eased));
    } else if (number.set) {
        number.set(number.from + (number.to - number.from) * eased);
    } else if (apply) {
        apply(eased);
    }
}

bool TweenCore::GoTo(float time) {
    if (killed || completed) return true;
    if (TargetGone()) {
        killed = true;
        return true;
    }
    position = time;
    if (time < delay) return false;
    float local = time - delay;

    if (!started) {
        started = true;
        Capture();
    }

    if (isSequence) {
        // Items run in the order they were added; a callback fires once its time is reached.
        for (size_t i = 0; i < items.size(); ++i) {
            Item& item = items[i];
            if (item.done || local < item.at) continue;
            if (item.tween) {
                if (item.tween->GoTo(local - item.at)) item.done = true;
            } else {
                // Marked first, so a callback that calls Kill(true) on this sequence is not run
                // again by the nested GoTo.
                item.done = true;
                if (item.callback) item.callback();
            }
            if (killed) return true;  // a callback may kill the sequence
        }
        bool allDone = std::all_of(items.begin(), items.end(), [](const Item& it) { return it.done; });
        // The duration covers appended intervals, so a trailing interval holds back completion.
        if (allDone && local >= duration) {
            Complete();
            return true;
        }
        return false;
    }

    float pass = duration > 0.0f ? local / duration : 1.0f;
    if (loops != 1 && pass >= 1.0f) {
        int passes = static_cast<int>(pass);
        if (loops < 0 || passes < loops) {
            // With duration 2 and local 3.5, pass is 1.75: Restart plays progress 0.75, while Yoyo
            // plays its second pass backwards at 0.25.
            float frac = pass - static_cast<float>(passes);
            bool backwards = loopType == LoopType::Yoyo && (passes % 2 == 1);
            ApplyAt(backwards ? 1.0f - frac : frac);
            return false;
        }
        // An even number of Yoyo passes ends back at the start value.
        bool endsBackwards = loopType == LoopType::Yoyo && (loops % 2 == 0);
        Apply(endsBackwards ? 0.0f : 1.0f);
        Complete();
        return true;
    }
    ApplyAt(std::min(pass, 1.0f));
    if (pass >= 1.0f) {
        Complete();
        return true;
    }
    return false;
}

void TweenCore::Complete() {
    if (completed) return;
    // Set before the callback, so a Kill from inside it does nothing.
    completed = true;
    if (onComplete) {
        auto fn = onComplete;  // the callback may drop the last reference to this tween
        fn();
    }
}

}  // namespace engine
