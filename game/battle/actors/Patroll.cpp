/*
 * Moves an object in a fixed order on each update: hold while paused or finished, run out the
 * wait, pick a goal, turn, walk, then test for arrival. The goal is the chased target or the
 * waypoint at PatrolIndex, and reaching a waypoint moves the index on and starts the next wait.
 * PatrolIndex and _isRisingPatrolIndex together hold the place on the route, so they have to
 * change together.
 */
#include "game/battle/actors/Patroll.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/Battle.h"

#include <cmath>

namespace game {

namespace {

// `from` moved in the plane towards `to` by at most `step`, landing on it
// when nearer.
engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float step) {
    const engine::Vec2 d = to - from;
    const float len = d.Length();
    // The zero test keeps the division defined even for a negative step. From (0, 0) to (3, 4)
    // with step 1 the length is 5 and the result (0.6, 0.8).
    if (len <= step || len == 0.0f) return to;
    return from + d * (step / len);
}

}  // namespace

void Patroll::Start() {
    if (RemoveIfPointHasSprite) RemoveSpriteIfPointHasIt();
    if (PatrolPoints.empty()) OnPatrollEnded.Invoke();
}

void Patroll::SetPatrollPoints(const std::vector<engine::Handle<engine::GameObject>>& points) {
    PatrolPoints.clear();
    PatrolPoints.insert(PatrolPoints.end(), points.begin(), points.end());
    // Start strips only the points known by then, so a list set later is stripped here.
    if (RemoveIfPointHasSprite) RemoveSpriteIfPointHasIt();
}

void Patroll::MoveToPatrollPointImmediately(int index) {
    if (index < 0 || index >= static_cast<int>(PatrolPoints.size())) return;
    if (engine::GameObject* point = PatrolPoints[static_cast<size_t>(index)].Get()) {
        transform->SetPosition(point->transform.Position());
    }
}

void Patroll::RemoveSpriteIfPointHasIt() {
    for (const auto& point : PatrolPoints) {
        if (!point) continue;
        if (auto* renderer = point->GetComponent<engine::SpriteRenderer>()) engine::Destroy(renderer);
    }
}

void Patroll::LookAt2D(engine::Transform& tf, engine::Vec2 targetPos) {
    const engine::Vec3 p = tf.Position();
    // Zero degrees faces along +x, so a target straight above gives 90.
    tf.SetRotation(std::atan2(targetPos.y - p.y, targetPos.x - p.x) * DegreesPerRadian);
}

void Patroll::SetNextPatrolIndex() {
    const int count = static_cast<int>(PatrolPoints.size());
    if (_isRisingPatrolIndex) {
        ++PatrolIndex;
        if (PatrolIndex >= count) {
            _isRisingPatrolIndex = false;
            // Turns back to the last point but one, since the object already stands at the last:
            // three points give 0, 1, 2, 1, 0, 1. This needs at least two points, which Update
            // checks before it calls.
            PatrolIndex = count - 2;
        }
    } else {
        --PatrolIndex;
        if (PatrolIndex < 0) {
            _isRisingPatrolIndex = true;
            PatrolIndex = 1;
        }
    }
}

void Patroll::Update() {
    const Battle* battle = TitleScript.Get();
    if ((battle && battle->IsPaused()) || _endEventFired) return;

    const float dt = engine::Time::deltaTime;
    // The wait runs out before a goal is chosen, so a target found meanwhile is chased only
    // afterwards. A pause returns earlier and leaves the wait uncounted.
    if (_stayTimeChecker > 0.0f) {
        _stayTimeChecker -= dt;
        return;
    }

    const int count = static_cast<int>(PatrolPoints.size());
    engine::GameObject* goal = nullptr;
    if (IsTargetFound) {
        goal = Target.Get();
    } else if (count >= 2 && PatrolIndex >= 0 && PatrolIndex < count) {
        goal = PatrolPoints[static_cast<size_t>(PatrolIndex)].Get();
    }
    if (!goal) return;

    const engine::Vec3 goalPos = goal->transform.Position();
    const bool frozen2D = Is2D && FreezeRotation;
    if (!Is2D) {
        // Transforms turn about z only, so the 3D look-at is the turn in
        // the plane; the walk below goes straight at the goal in 3D.
        LookAt2D(*transform, goalPos.XY());
    } else if (!FreezeRotation) {
        LookAt2D(*transform, goalPos.XY());
    }

    const engine::Vec3 own = transform->Position();
    const float d = (goalPos.XY() - own.XY()).Length();

    if (!(IsTargetFound && d <= RangeDist)) {
        if (frozen2D) {
            const float step = WalkSpeed * dt;
            if (engine::GameObject* company = Company.Get()) {
                const engine::Vec3 c = company->transform.Position();
                // Taking the pair's offset off the goal gives both the same way to go: with own at
                // (2, 0), the companion at (1, 0) and the goal at (5, 0), the companion heads for
                // (4, 0) and both cover 3.
                const engine::Vec2 shifted = goalPos.XY() - (own.XY() - c.XY());
                company->transform.SetPosition(engine::Vec3(MoveTowards(c.XY(), shifted, step), 0.0f));
            }
            transform->SetPosition(engine::Vec3(MoveTowards(own.XY(), goalPos.XY(), step), 0.0f));
        } else {
            const float speed = IsTargetFound ? RunSpeed : WalkSpeed;
            const float step = speed * dt;
            if (!Is2D) {
                // Forwards is straight at the goal after the look-at.
                const engine::Vec3 dir = (goalPos - own).Normalized();
                transform->SetPosition(own + dir * step);
            } else {
                // Forwards in the plane is the way the object now faces.
                const float a = transform->Rotation() / DegreesPerRadian;
                transform->SetPosition(own + engine::Vec3(std::cos(a), std::sin(a), 0.0f) * step);
            }
        }
    }

    // The distance was measured before this update's step, so a step that brings the object within
    // reach counts on the next update.
    if (!IsTargetFound && count >= 2 && d < _arriveDistance) {
        if (StopAtTheEnd && PatrolIndex == count - 1) {
            // Set before the event is raised, so a listener that asks IsFinished gets true.
            _endEventFired = true;
            OnPatrollEnded.Invoke();
        } else {
            SetNextPatrolIndex();
            _stayTimeChecker = StayAtPointTime;
        }
    }
}

}  // namespace game
