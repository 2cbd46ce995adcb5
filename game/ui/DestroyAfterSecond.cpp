/*
 * Counts frame time down, then destroys its own object.
 */
#include "game/ui/DestroyAfterSecond.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

void DestroyAfterSecond::SetTime(float time) {
    DestroyTime = time;
    _time = time;
    _timeSet = true;
}

void DestroyAfterSecond::Start() {
    // Keeps a countdown that SetTime began before Start ran; otherwise DestroyTime supplies it.
    if (!_timeSet) _time = DestroyTime;
}

void DestroyAfterSecond::Update() {
    _time -= engine::Time::deltaTime;
    if (_time < 0.0f) engine::Destroy(gameObject);
}

}  // namespace game
