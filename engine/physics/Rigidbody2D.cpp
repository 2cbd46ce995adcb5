/*
 * Keeps a body's type and velocity usable whether Box2D holds the body, the component is parked,
 * or there is no body yet. The setters store the value in the component and pass it on to the
 * Box2D body when there is one; the getters prefer the simulated value. Angles are degrees for
 * callers and radians in Box2D and _parkedSpin.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/detail/Box2DConvert.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    if (_physics) _physics->Unregister(*this);
}

void Rigidbody2D::Awake() {
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->Register(*this);
}

void Rigidbody2D::OnDestroy() {
    if (_physics) _physics->Unregister(*this);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    bodyType = type;
    if (_parked) {
        // The physics world gives it a Box2D body at the next step; a static
        // one stops at once.
        if (type == BodyType::Static) {
            _velocity = {};
            _angularVelocity = 0.0f;
            _parkedSpin = 0.0f;
        }
        return;
    }
    if (!_body || _appliedType == type) return;
    // Taken before _appliedType is overwritten below, since only a body leaving Static gets its
    // stored velocity back.
    const bool wasStatic = _appliedType == BodyType::Static;
    _body->SetType(box2d::ToBox2D(type));
    if (_physics) _physics->NoteBodyChanged();
    _appliedType = type;
    _massDirty = true;  // Box2D recomputed it from the shapes
    if (type == BodyType::Static) {
        // Box2D zeroes a body made static, so the stored copies are cleared too; otherwise a later
        // switch to Dynamic would bring the old speed back.
        _velocity = {};
        _angularVelocity = 0.0f;
    } else if (wasStatic) {
        // A velocity set while static waited for the body to move again.
        _body->SetLinearVelocity(b2Vec2(_velocity.x, _velocity.y));
        _body->SetAngularVelocity(freezeRotation ? 0.0f : _angularVelocity * box2d::DegToRad);
    }
}

Vec2 Rigidbody2D::GetVelocity() const {
    if (!_body) return _velocity;
    const b2Vec2& v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    _velocity = velocity;
    if (_body) _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::GetAngularVelocity() const {
    // A parked spin of 1.5708 radians per second reads as about 90 degrees per second.
    if (_parked) return _parkedSpin * box2d::RadToDeg;
    return _body ? _body->GetAngularVelocity() * box2d::RadToDeg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    if (_parked) _parkedSpin = degreesPerSecond * box2d::DegToRad;
    if (_body) _body->SetAngularVelocity(degreesPerSecond * box2d::DegToRad);
}

}  // namespace engine
