#pragma once

#include "engine/core/Subsystem.h"
#include "engine/core/Vec2.h"

#include <cstddef>
#include <memory>

namespace engine {

class Collider2D;
class Rigidbody2D;

// The 2D simulation, without gravity, one world unit to one Box2D metre.
// Register it with Engine::AddSubsystem; it steps once per fixed step, after
// that step's FixedUpdates:
//   1. bodies and shapes follow the components (created for newly active ones,
//      removed for inactive, disabled or destroyed ones), and transforms moved
//      by game code since the last step move their bodies;
//   2. one Box2D step of Time::fixedDeltaTime;
//   3. moving bodies write their position and rotation to their transforms;
//   4. contacts found in the step are delivered to every enabled behaviour on
//      both objects: OnCollisionEnter2D on the first step two solid colliders
//      touch, OnCollisionStay2D on each later step they still do, and
//      OnTriggerEnter2D once when a trigger starts overlapping.
// A pair is dropped as soon as either side is destroyed (even if only marked
// for the end of the frame), deactivated or disabled, so a callback may
// destroy either object without the other side hearing of it afterwards.
// Within a step, pairs go in the order Box2D found them, and for each pair the
// behaviours of one object, then the other's.
//
// Box2D moves a body at most 2 units per step (100 units per second at the
// 0.02 s step); anything faster is clamped. Bodies never sleep, so a collider
// moved by game code always meets what it lands on.
class PhysicsWorld : public Subsystem {
public:
    static constexpr int VelocityIterations = 8;
    static constexpr int PositionIterations = 3;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The living instance, nullptr when none. Components already in the
    // world when it is made join it; components that outlive it stop being
    // simulated.
    static PhysicsWorld* Current();

    void OnFixedStep() override;
    void OnSceneUnload() override;

    // For tests and diagnostics.
    size_t BodyCount() const;
    size_t ContactCount() const;
    // Of those, the pairs whose shapes touch.
    size_t TouchingCount() const;

    // Called by the components.
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    // A body's type changed.
    void NoteBodyChanged();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
