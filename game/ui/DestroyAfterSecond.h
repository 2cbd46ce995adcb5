#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Destroys its object `DestroyTime` seconds of game time after it starts.
class DestroyAfterSecond : public engine::Behaviour {
public:
    float DestroyTime = 3.0f;

    // Sets both the lifetime and the time left.
    void SetTime(float time);

    void Start() override;
    void Update() override;

    float TimeLeft() const { return _time; }

private:
    float _time = 0.0f;
    // SetTime before the first frame must not be undone by the set-up.
    bool _timeSet = false;
};

}  // namespace game
