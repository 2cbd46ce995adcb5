#pragma once

#include "engine/core/TweenCore.h"

#include <memory>
#include <vector>

namespace engine {

// Advances every top-level tween once per frame, after the updates.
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
    size_t ActiveCount() const { return _tweens.size(); }

private:
    std::vector<std::shared_ptr<TweenCore>> _tweens;
};

}  // namespace engine
