/*
 * Builds the Box2D circle for a collider from its radius, offset and the transform's scale, for
 * fixtures and probe tests alike.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rotation is left out because the body's transform applies it.
b2Vec2 ScaledOffset(const Transform& transform, Vec2 offset) {
    Vec3 scale = transform.LossyScale();
    return {offset.x * scale.x, offset.y * scale.y};
}

}  // namespace

// Absolute values keep a mirrored object's radius positive: 0.5 at scale (-3, 2) gives 1.5.
float CircleCollider2D::WorldRadius() const {
    Vec3 scale = transform->LossyScale();
    return radius * std::max(std::abs(scale.x), std::abs(scale.y));
}

void CircleCollider2D::ProbeShape(b2CircleShape& shape) const {
    shape.m_radius = WorldRadius();
    shape.m_p = ScaledOffset(*transform, offset);
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body) {
    b2CircleShape shape;
    ProbeShape(shape);
    b2FixtureDef def;
    def.shape = &shape;
    FillFixtureDefaults(def);
    return body.CreateFixture(&def);
}

bool CircleCollider2D::UpdateFixture(b2Fixture& fixture) {
    if (fixture.IsSensor() != isTrigger) fixture.SetSensor(isTrigger);
    auto* shape = static_cast<b2CircleShape*>(fixture.GetShape());
    const float r = WorldRadius();
    const b2Vec2 p = ScaledOffset(*transform, offset);
    // Exact comparison suffices, as unchanged inputs give equal results; false spares Sync the
    // mass and broad-phase refresh.
    if (shape->m_radius == r && shape->m_p.x == p.x && shape->m_p.y == p.y) return false;
    shape->m_radius = r;
    shape->m_p = p;
    return true;
}

}  // namespace engine
