/*
 * Turns the object's scale into a circle's radius and centre, with one pair of helpers behind new
 * fixtures, in-place updates and probe tests, so all three agree.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The radius and centre of a circle at `scale` (the object's lossy scale,
// read once for both).
float ScaledRadius(float radius, Vec3 scale) { return radius * std::max(std::abs(scale.x), std::abs(scale.y)); }

// Signs survive here but not in the radius: at scale (-2, 1), offset (1, 0) becomes (-2, 0) and
// radius 0.5 becomes 1.
b2Vec2 ScaledOffset(Vec2 offset, Vec3 scale) { return {offset.x * scale.x, offset.y * scale.y}; }

}  // namespace

float CircleCollider2D::WorldRadius() const { return ScaledRadius(radius, transform->LossyScale()); }

void CircleCollider2D::ProbeShape(b2CircleShape& shape) const {
    const Vec3 scale = transform->LossyScale();
    shape.m_radius = ScaledRadius(radius, scale);
    shape.m_p = ScaledOffset(offset, scale);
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
    const Vec3 scale = transform->LossyScale();
    const float r = ScaledRadius(radius, scale);
    const b2Vec2 p = ScaledOffset(offset, scale);
    // Exact comparison works because an unchanged scale repeats the same arithmetic.
    if (shape->m_radius == r && shape->m_p.x == p.x && shape->m_p.y == p.y) return false;
    // Box2D's tree still holds the old box; returning true makes Sync refresh it and reapply the
    // mass.
    shape->m_radius = r;
    shape->m_p = p;
    return true;
}

}  // namespace engine
