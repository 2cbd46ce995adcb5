#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Recycler.h"
#include "engine/core/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class b2Body;
class b2CircleShape;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// A shape on an object that takes part in contacts. It rides on the object's
// own Rigidbody2D when there is an enabled one; otherwise it sits on a static
// body of its own that follows the object's transform. Colliders on children
// of a rigidbody's object are such static colliders too; they never meet
// colliders of their own ancestors or descendants.
//
// A trigger reports overlaps (OnTriggerEnter2D on both objects) and never
// pushes anything. Contacts need at least one dynamic body: two static or
// kinematic colliders never meet.
//
// A trigger on a kinematic body (a thrown projectile) or without a body (an
// explosion) is a probe: rather than being put into Box2D, whose tree would
// re-sort every such shape on every step as game code moves it, its shape is
// tested against the world's shapes on dynamic bodies at the start of each
// step, with the same rules and at the same moment as Box2D would test it,
// in one pass over those shapes (over a grid of them when there are many).
// A kinematic body that carries nothing solid stays out of Box2D altogether:
// the physics world moves it by its velocity itself.
class Collider2D : public Behaviour {
public:
    // The component as a collider, or nullptr.
    static Collider2D* Of(Behaviour& b) {
        return b.GetPhysicsRole() == PhysicsRole::Collider ? static_cast<Collider2D*>(&b) : nullptr;
    }
    ~Collider2D() override;

    // In the object's local space: scaled by its scale and turned with it.
    Vec2 offset{};
    bool isTrigger = false;

    // The Rigidbody2D this collider moves with, or nullptr for a static one.
    Rigidbody2D* AttachedRigidbody() const;
    // True while the simulation holds a shape for this collider.
    bool IsSimulated() const { return _fixture != nullptr || _probe; }

    void Awake() override;
    void OnDestroy() override;

protected:
    Collider2D() { _physicsRole = PhysicsRole::Collider; }

    // The shape at the object's current scale and offset, in the body's
    // space. CreateFixture makes it on `body` (user data: this collider);
    // UpdateFixture brings an existing one up to date in place, so running
    // contacts survive a scale tween, and says whether the shape changed.
    virtual b2Fixture* CreateFixture(b2Body& body) = 0;
    virtual bool UpdateFixture(b2Fixture& fixture) = 0;
    // Whether the shape can be tested as a probe (others always go into
    // Box2D), and the shape in the body's space for that test.
    virtual bool CanProbe() const { return false; }
    virtual void ProbeShape(b2CircleShape& shape) const { (void)shape; }
    // Fixture settings every shape shares: density 1, friction, trigger flag.
    void FillFixtureDefaults(b2FixtureDef& def);

private:
    friend class PhysicsWorld;

    PhysicsWorld* _physics = nullptr;
    size_t _index = 0;
    b2Fixture* _fixture = nullptr;
    b2Body* _ownBody = nullptr;  // the static body when no rigidbody carries it
    Handle<Rigidbody2D> _rigidbody;
    Rigidbody2D* _carrier = nullptr;  // the same, as a plain pointer (see SetCarrier)
    Vec2 _lastPosition{};  // of the transform, for a static body of our own
    float _lastRotation = 0;
    bool _probe = false;
    size_t _probeIndex = 0;  // place in the physics world's list of probes
    // A probe's overlaps at the last step: the other colliders' ids, in the
    // order they were met.
    // On recycled blocks: a new projectile's first touch would otherwise
    // go to the heap.
    using TouchList = std::vector<ObjectId, RecyclingAllocator<ObjectId>>;
    TouchList _touching;
    // A probe without a body: the angle it stood at last (its bits) and
    // that angle's sine and cosine.
    bool _probeTurnKnown = false;
    uint32_t _probeAngle = 0;
    float _probeSin = 0.0f;
    float _probeCos = 1.0f;
    // Who hears contacts with whom, kept so the pairs nobody listens to are
    // dropped without visiting either side's behaviours: this object's tag
    // as one bit of the physics world's table (taken when the collider
    // joins the simulation), and per contact hook the tags already asked
    // about and those some behaviour here hears.
    uint64_t _tagBit = 0;  // 0 until known
    uint64_t _askedTags[3] = {};
    uint64_t _heardTags[3] = {};
};

}  // namespace engine
