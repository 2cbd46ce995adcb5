#include "engine/core/TweenManager.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
TweenManager* gCurrent = nullptr;
}

TweenManager::TweenManager() { gCurrent = this; }

TweenManager::~TweenManager() {
    if (gCurrent == this) gCurrent = nullptr;
}

TweenManager& TweenManager::Current() {
    if (!gCurrent) throw std::logic_error("no TweenManager is running");
    return *gCurrent;
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) { _tweens.push_back(std::move(tween)); }

void TweenManager::Update(float deltaTime) {
    // Tweens made by callbacks during this pass start moving next frame.
    // Plain pointers: the list keeps every tween alive until the pass is
    // over (nothing leaves it before the erase below), and copying the
    // shared pointers cost two atomic counts per tween per frame.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* t = _tweens[i].get();
        if (t->nested || t->killed || t->completed) continue;
        t->GoTo(t->position + deltaTime);
    }
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return t->nested || t->killed || t->completed; });
}

int TweenManager::KillAll(ObjectId target, bool complete) {
    int killed = 0;
    for (size_t i = 0; i < _tweens.size(); ++i) {
        TweenCore* t = _tweens[i].get();
        if (t->target != target || t->killed || t->completed || t->nested) continue;
        if (complete) t->GoTo(t->loops < 0 ? t->position : t->TotalSpan() * static_cast<float>(std::max(1, t->loops)));
        t->killed = true;
        ++killed;
    }
    return killed;
}

}  // namespace engine
