#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vec2.h"

#include <cstddef>

class b2Body;

namespace engine {

class PhysicsWorld;

// Puts its object under the physics simulation. The body is created at the
// start of the next physics step after the object becomes active, so fields set
// right after AddComponent (or inside a template) are in place by then.
//
// Velocity is read and written through GetVelocity/SetVelocity (world units per
// second) and GetAngularVelocity/SetAngularVelocity (degrees per second,
// counter-clockwise, like Transform rotation). Values set before the body
// exists are kept and applied when it is created.
//
// Moving the transform by hand teleports the body at the next step, whatever
// the body type; a kinematic or static body simply follows its transform.
//
// Disabling, deactivating or destroying the Rigidbody2D removes the body while
// the object lives on; colliders left on an active object then act as static
// colliders until a Rigidbody2D takes them again.
class Rigidbody2D : public Behaviour {
public:
    // The component as a body, or nullptr.
    static Rigidbody2D* Of(Behaviour& b) {
        return b.GetPhysicsRole() == PhysicsRole::Body ? static_cast<Rigidbody2D*>(&b) : nullptr;
    }
    enum class BodyType { Dynamic, Kinematic, Static };

    Rigidbody2D() { _physicsRole = PhysicsRole::Body; }
    ~Rigidbody2D() override;

    // Read when the body is created, and at every step after that; SetBodyType
    // applies at once.
    BodyType bodyType = BodyType::Dynamic;
    // Total mass of the body, spread over its colliders. A value <= 0 keeps the
    // mass the colliders' areas give (density 1).
    float mass = 1.0f;
    // Keeps the body from spinning in contacts; its transform rotation is then
    // left to the game.
    bool freezeRotation = false;

    void SetBodyType(BodyType type);
    Vec2 GetVelocity() const;
    void SetVelocity(Vec2 velocity);
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // True while the simulation holds a body for this component (in Box2D,
    // or parked outside it).
    bool IsSimulated() const { return _body != nullptr || _parked; }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* _physics = nullptr;
    size_t _index = 0;  // place in the physics world's list
    b2Body* _body = nullptr;
    // A kinematic body with nothing solid on it (a thrown projectile) is
    // kept out of Box2D: Box2D walks every body it holds at every step,
    // and a battle throws and drops hundreds of these a second. It is
    // moved here by its velocity, as Box2D would move it; its place and
    // spin are kept as Box2D keeps them (angles in radians).
    bool _parked = false;
    Vec2 _parkedPosition{};
    float _parkedAngle = 0;
    float _parkedSpin = 0;  // radians per second
    Vec2 _velocity{};            // kept while there is no body
    float _angularVelocity = 0;  // degrees per second, ditto
    // Where the transform and the body were when physics last synchronised
    // them; a difference means someone else moved the object.
    Vec2 _lastPosition{};
    float _lastRotation = 0;
    Vec2 _bodyPosition{};
    float _bodyAngle = 0;
    BodyType _appliedType = BodyType::Dynamic;
    bool _appliedFreeze = false;
    float _appliedMass = 0;
    bool _massDirty = false;
};

}  // namespace engine
