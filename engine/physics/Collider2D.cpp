/*
 * Ties a collider's lifetime to the current physics world: waking registers it, destruction
 * withdraws it, and the world gives it a shape at a later step.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

namespace engine {

Collider2D::~Collider2D() {
    // Does nothing if OnDestroy already ran, since Unregister clears _physics.
    if (_physics) _physics->Unregister(*this);
}

void Collider2D::Awake() {
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->Register(*this);
}

void Collider2D::OnDestroy() {
    if (_physics) _physics->Unregister(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (_fixture || _probe) return _ownBody ? nullptr : _rigidbody.Get();
    // Not simulated yet: the body it will ride on at the next step.
    for (const auto& component : gameObject->Components()) {
        auto* body = Rigidbody2D::Of(*component);
        if (body && !body->IsDestroying() && body->IsEnabled()) return body;
    }
    return nullptr;
}

void Collider2D::FillFixtureDefaults(b2FixtureDef& def) {
    def.density = 1.0f;
    def.friction = 0.4f;
    def.restitution = 0.0f;
    def.isSensor = isTrigger;
    // ColliderOf in PhysicsWorld casts this back to Collider2D*, which is how a contact finds its
    // collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
}

}  // namespace engine
