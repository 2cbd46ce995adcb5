/*
 * Moves the object by a time-scaled step and tracks its height above the start, turning round only
 * after a bound is passed, so it overshoots by less than one step.
 */
#include "game/ui/UpDownForever.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void UpDownForever::Update() {
    const float step = engine::Time::deltaTime * Speed;
    if (GoingUp) {
        transform->localPosition.y += step;
        _distanceLeft += step;
        if (_distanceLeft > Distance) GoingUp = false;
    } else {
        transform->localPosition.y -= step;
        _distanceLeft -= step;
        if (_distanceLeft < 0.0f) GoingUp = true;
    }
}

}  // namespace game
