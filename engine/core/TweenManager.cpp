#include "engine/core/TweenManager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {
TweenManager* gCurrent = nullptr;
constexpr int64_t Never = std::numeric_limits<int64_t>::max();
}  // namespace

TweenManager::TweenManager() { gCurrent = this; }

TweenManager::~TweenManager() {
    if (gCurrent == this) gCurrent = nullptr;
}

TweenManager& TweenManager::Current() {
    if (!gCurrent) throw std::logic_error("no TweenManager is running");
    return *gCurrent;
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    tween->order = _nextOrder++;
    _fresh.push_back(std::move(tween));
}

bool TweenManager::IsWait(const TweenCore& t) {
    return !t.isSequence && !t.nested && !t.killed && !t.completed && !t.started && t.loops == 1 && !t.vec3.target &&
           !t.number.set && !t.apply && !t.capture;
}

// Whether stepping a waiting tween to `time` ends it (TweenCore::GoTo's test
// for a single pass, with the same operations).
bool TweenManager::Fires(const TweenCore& t, float time) {
    if (time < t.delay) return false;
    const float local = time - t.delay;
    if (!(t.duration > 0.0f)) return true;
    // local / duration for a local shorter than the duration rounds at most
    // to the float just under one, so such a time never ends it; the
    // division is left for the steps that may (Due takes 120 steps for a
    // two-second delayed call, and a division is slow).
    if (local < t.duration) return false;
    return local / t.duration >= 1.0f;
}

int64_t TweenManager::Due(TweenCore& t, int64_t from, float delta) {
    if (!(delta > 0.0f)) return Never;
    float time = t.position;
    for (int64_t pass = from;; ++pass) {
        const float next = time + delta;
        if (next == time) return Never;  // a frame too short to move it on
        time = next;
        if (Fires(t, time)) {
            t.dueTime = time;
            return pass;
        }
    }
}

void TweenManager::CatchUp(TweenCore& t, int64_t to) const {
    for (int64_t pass = t.waitFrom; pass < to; ++pass) t.position += _keyDelta;
    t.waitFrom = to;
}

void TweenManager::Wait(std::shared_ptr<TweenCore> tween, int64_t from) {
    TweenCore& t = *tween;
    t.waiting = true;
    t.waitFrom = from;
    Waiting w{Never, t.order, std::move(tween)};
    if (_keyed) {
        w.due = Due(t, from, _keyDelta);
        _waiting.push_back(std::move(w));
        std::push_heap(_waiting.begin(), _waiting.end(), Later);
    } else {
        _waiting.push_back(std::move(w));
    }
}

void TweenManager::Unkey(int64_t pass) {
    if (!_keyed) return;
    for (Waiting& w : _waiting) CatchUp(*w.tween, pass);
    _keyed = false;
}

void TweenManager::Key(int64_t pass, float delta) {
    _keyed = true;
    _keyDelta = delta;
    for (Waiting& w : _waiting) {
        w.tween->waitFrom = pass;
        w.due = Due(*w.tween, pass, delta);
    }
    std::make_heap(_waiting.begin(), _waiting.end(), Later);
}

// A queued tween whose delay or loops changed is worked out again, or
// stepped with the others if it no longer only waits.
void TweenManager::Requeue(int64_t pass) {
    Unkey(pass);
    for (size_t i = 0; i < _waiting.size();) {
        std::shared_ptr<TweenCore>& t = _waiting[i].tween;
        if (IsWait(*t) || t->killed || t->completed || t->nested) {
            ++i;
            continue;
        }
        t->waiting = false;
        const auto at = std::lower_bound(_tweens.begin(), _tweens.end(), t->order,
                                         [](const std::shared_ptr<TweenCore>& x, uint64_t order) { return x->order < order; });
        _tweens.insert(at, std::move(t));
        _waiting[i] = std::move(_waiting.back());
        _waiting.pop_back();
    }
}

void TweenManager::Update(float deltaTime) {
    const int64_t pass = _pass++;
    if (_timingChanged) {
        _timingChanged = false;
        Requeue(pass);
    }
    // Made since the last pass: they move from this one on. (Fresh ones
    // come after every tween already listed.)
    for (std::shared_ptr<TweenCore>& t : _fresh) {
        if (IsWait(*t)) {
            Wait(std::move(t), pass);
        } else {
            _tweens.push_back(std::move(t));
        }
    }
    _fresh.clear();

    // The waiting ones due now.
    if (_keyed && deltaTime != _keyDelta) Unkey(pass);
    if (!_keyed && deltaTime == _lastDelta && !_waiting.empty()) Key(pass, deltaTime);
    _lastDelta = deltaTime;
    _due.clear();
    if (_keyed) {
        while (!_waiting.empty() && _waiting.front().due <= pass) {
            std::pop_heap(_waiting.begin(), _waiting.end(), Later);
            TweenCore& t = *_waiting.back().tween;
            t.position = t.dueTime;
            t.waiting = false;
            _due.push_back(std::move(_waiting.back().tween));
            _waiting.pop_back();
        }
    } else {
        for (size_t i = 0; i < _waiting.size();) {
            TweenCore& t = *_waiting[i].tween;
            t.position += deltaTime;
            if (!Fires(t, t.position) && !t.killed && !t.completed && !t.nested) {
                ++i;
                continue;
            }
            t.waiting = false;
            _due.push_back(std::move(_waiting[i].tween));
            _waiting[i] = std::move(_waiting.back());
            _waiting.pop_back();
        }
    }
    if (_due.size() > 1) {
        std::sort(_due.begin(), _due.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    }

    // One pass in the order the tweens were made, the due ones in their
    // places. Plain pointers: the lists keep every tween alive until the
    // pass is over (tweens made by callbacks go to the fresh list), and
    // copying the shared pointers cost two atomic counts per tween.
    size_t next = 0;
    bool putBack = false;
    const auto fire = [&putBack](const std::shared_ptr<TweenCore>& t) {
        if (t->nested || t->killed || t->completed) return;
        // Not over after all (a callback earlier in this pass gave it a
        // longer delay): it is stepped with the others from now on.
        if (!t->GoTo(t->position)) putBack = true;
    };
    for (const std::shared_ptr<TweenCore>& tween : _tweens) {
        TweenCore* t = tween.get();
        while (next < _due.size() && _due[next]->order < t->order) fire(_due[next++]);
        if (t->nested || t->killed || t->completed) continue;
        t->GoTo(t->position + deltaTime);
    }
    while (next < _due.size()) fire(_due[next++]);
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return t->nested || t->killed || t->completed; });
    if (putBack) {
        for (std::shared_ptr<TweenCore>& t : _due) {
            if (t->nested || t->killed || t->completed) continue;
            const auto at = std::lower_bound(_tweens.begin(), _tweens.end(), t->order,
                                             [](const std::shared_ptr<TweenCore>& x, uint64_t order) { return x->order < order; });
            _tweens.insert(at, std::move(t));
        }
    }
    _due.clear();
}

int TweenManager::KillAll(ObjectId target, bool complete) {
    // In the order they were made, wherever they are kept.
    std::vector<TweenCore*> chosen;
    for (const auto& t : _tweens) {
        if (t->target == target) chosen.push_back(t.get());
    }
    for (const Waiting& w : _waiting) {
        // A waiting tween whose target is gone would have stopped by now.
        if (w.tween->target == target && !w.tween->TargetGone()) chosen.push_back(w.tween.get());
    }
    for (const auto& t : _fresh) {
        if (t->target == target) chosen.push_back(t.get());
    }
    std::sort(chosen.begin(), chosen.end(), [](const TweenCore* a, const TweenCore* b) { return a->order < b->order; });
    int killed = 0;
    for (TweenCore* t : chosen) {
        if (t->killed || t->completed || t->nested) continue;
        if (complete) t->GoTo(t->loops < 0 ? t->position : t->TotalSpan() * static_cast<float>(std::max(1, t->loops)));
        t->killed = true;
        ++killed;
    }
    return killed;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    const auto running = [](const TweenCore& t) { return !t.nested && !t.killed && !t.completed && !t.TargetGone(); };
    for (const auto& t : _tweens) n += running(*t) ? 1 : 0;
    for (const auto& t : _fresh) n += running(*t) ? 1 : 0;
    for (const Waiting& w : _waiting) n += running(*w.tween) ? 1 : 0;
    return n;
}

}  // namespace engine
