#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"

#include <vector>

namespace game {

class Battle;

// Walks its object back and forth along waypoints, waiting StayAtPointTime
// at each, or chases Target while IsTargetFound. In 2D with FreezeRotation
// it slides straight at the goal and may drag a companion along at its
// offset; otherwise it turns to face the goal and walks forwards.
class Patroll : public engine::Behaviour {
public:
    static constexpr float DegreesPerRadian = 57.29578f;

    // Raised when there is nothing to patrol, or at the last point with
    // StopAtTheEnd.
    engine::Event<> OnPatrollEnded;
    std::vector<engine::Handle<engine::GameObject>> PatrolPoints;
    bool IsTargetFound = false;
    engine::Handle<engine::GameObject> Target;
    int PatrolIndex = 0;
    // While chasing, no move within this distance of the target (in the plane).
    float RangeDist = 5.0f;
    float StayAtPointTime = 0.0f;
    float RunSpeed = 9.0f;
    float WalkSpeed = 4.0f;
    bool Is2D = true;
    bool FreezeRotation = true;
    bool StopAtTheEnd = false;
    engine::Handle<engine::GameObject> Company;
    bool RemoveIfPointHasSprite = false;
    // The battle whose pause holds it; none: it never holds.
    engine::Handle<Battle> TitleScript;

    // Replaces the waypoints; the index and direction stay.
    void SetPatrollPoints(const std::vector<engine::Handle<engine::GameObject>>& points);
    // Jumps to waypoint `index`; nothing for an index past the end.
    void MoveToPatrollPointImmediately(int index);

    void Start() override;
    void Update() override;

    bool IsFinished() const { return _endEventFired; }
    float StayTimeLeft() const { return _stayTimeChecker; }

private:
    void RemoveSpriteIfPointHasIt();
    static void LookAt2D(engine::Transform& tf, engine::Vec2 targetPos);
    void SetNextPatrolIndex();

    float _arriveDistance = 0.2f;
    float _stayTimeChecker = 0.0f;
    bool _isRisingPatrolIndex = true;
    bool _endEventFired = false;
};

}  // namespace game
