#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle centred at `offset`. The radius grows with the larger of the
// object's x and y scale, so a scaled-up enemy also hits wider.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    // The radius in world units at the object's current scale.
    float WorldRadius() const;

protected:
    b2Fixture* CreateFixture(b2Body& body) override;
    bool UpdateFixture(b2Fixture& fixture) override;
    bool CanProbe() const override { return true; }
    void ProbeShape(b2CircleShape& shape) const override;
};

}  // namespace engine
